#pragma once
// While a panel that holds the screen (the settings) is open during a level's play, the play holds still:
// the runtime's time scale is 0, so the balls, the physics, the tweens and every timed wait stay where they
// are; closing the panel lets them go on from there. An outcome already decided is never held.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

class GameSetting;

class PlayPause : public engine::Component {
  ENGINE_COMPONENT(PlayPause)
 public:
  std::vector<engine::Ref<engine::SceneObject>> panels;  // any of them open holds the play
  engine::Ref<engine::SceneObject> playOverlay;          // shown from the start of the level's play
  GameSetting* gameSetting = nullptr;

  bool Holding() const { return holding_; }
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  void Hold(bool on);
  bool holding_ = false;
};
