#pragma once
// Base of the outcome dialogs: shows the reward in its display form and opens the panel.
// Abstract: the scene uses Level_Complete_UI or GameOver_UI.
#include "platform/core/Component.h"

namespace engine {
class AudioSource;
class SceneObject;
class UIText;
}  // namespace engine
class GameSetting;

class Dialogue_UI : public engine::Component {
 public:
  engine::Ref<engine::UIText> currencyText;   // the reward label
  engine::Ref<engine::SceneObject> Dialogue;  // the dialog panel
  GameSetting* gameSetting = nullptr;
  engine::Ref<engine::AudioSource> AS;        // source for the dialog's sound

  // Writes the reward (short display form, "1.2 K" style) and opens the panel.
  virtual void ShowDialogue(int reward);

 protected:
  Dialogue_UI() = default;
  Dialogue_UI(const Dialogue_UI&) = default;
};
