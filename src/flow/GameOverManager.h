#pragma once
// The loss: decided once per play of the level; the fail sound and the report at once, then after the
// delay a consolation is paid and saved, the camera flies back out and the play scene is loaded again
// with the same level record.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Routine.h"

namespace engine {
class AudioSource;
class Camera;
}  // namespace engine
class GameOver_UI;
class GameSetting;

class GameOverManager : public engine::Component {
  ENGINE_COMPONENT(GameOverManager)
 public:
  static constexpr int kRewardMin = 5, kRewardMax = 9;  // consolation gold, both ends included
  static constexpr float kFlightSeconds = 1.5f;
  static constexpr float kFieldOfViewSeconds = 1.0f;
  static constexpr float kOutFieldOfView = 40.0f;
  static constexpr glm::vec3 kOutPosition{0.0f, 7.51f, -5.92f};
  static constexpr glm::vec3 kOutEuler{40.0f, 0.0f, 0.0f};
  // Past the flight's end: if the flight did not load the scene by then (its camera went away, or
  // somebody paused it), the routine does.
  static constexpr float kReloadGrace = 0.25f;

  engine::Ref<GameOver_UI> gameOver_UI;
  GameSetting* gameSetting = nullptr;
  engine::Ref<engine::AudioSource> AS;
  engine::RoutineHandle GameOverCor;

  void OnEnable() override;
  void OnDisable() override;

  // Handler of LoseEvent; `time` is the wait before the reward.
  void GameOver(float time);

 private:
  engine::Routine GameOverRoutine(float time);
  void FlyOut(engine::Camera& camera);
  bool reloadAsked_ = false;
};
