#pragma once
// The play scene's entry component: frame rate and state reset on creation, and the retry button.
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
  // Bound to the retry button.
  void Retry();
};
