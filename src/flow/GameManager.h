#pragma once
// The play scene's entry component: frame rate, repair of an interrupted save and state reset on creation;
// the level-start report of a level-1 first frame; the drop button and the retry button.
#include "platform/core/Component.h"

namespace engine {
class AudioSource;
}
class GameSetting;

class GameManager : public engine::Component {
  ENGINE_COMPONENT(GameManager)
 public:
  GameSetting* gameSetting = nullptr;
  engine::Ref<engine::AudioSource> AS;  // plays the drop-button sound

  void OnCreate() override;
  // First frame: the tutorial level has no drop button, so its start is reported here.
  void OnStart() override;
  // Bound to the drop button: starts play (every handler of StartGameEvent runs inside this call), then
  // reports the level start and plays the drop sound, in that order.
  void GameStartBtn();
  // Bound to the retry button and the level-complete dialog's next button.
  void Retry();

 private:
  int SavedLevelNumber() const;
};
