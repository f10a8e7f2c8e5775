#pragma once
// The settings panel: vibration and sound toggles. The switches live in the shared in-memory record
// (GameSetting::setting) that every sound and vibration reads, and are stored after every toggle so that
// they survive a restart.
#include "platform/core/Component.h"
#include "view/Setting_Panel.h"

namespace engine {
class SceneObject;
}
class GameSetting;

class SettingManager : public engine::Component {
  ENGINE_COMPONENT(SettingManager)
 public:
  engine::Ref<engine::SceneObject> Dialogue;  // the settings panel
  Setting_Panel Heptic;                       // vibration toggle images
  Setting_Panel Sound;                        // sound toggle images
  GameSetting* gameSetting = nullptr;

  // Reads the stored settings into memory, or stores the defaults on the first run; shows both toggles.
  void OnCreate() override;

  void OpenSetting();
  void CloseSetting();
  void HepticButton();
  void SoundButton();

  // p.On shown exactly when value is true, p.Off exactly when it is false.
  void UpdateUI(const Setting_Panel& p, bool value);

 private:
  void Save();
};
