#pragma once
// The drop: when play starts every ball on the merge table is sent to the funnels, in slot order, and the
// two funnels swing open; when the level is lost they close again.
#include "platform/core/Component.h"

#include <vector>

namespace engine {
class SceneObject;
}
class GameSetting;
class MergeManager;

class Ball_Drop_Scenario_Manager : public engine::Component {
  ENGINE_COMPONENT(Ball_Drop_Scenario_Manager)
 public:
  static constexpr float kDropDepth = -1.082f;  // z of every drop point
  static constexpr float kFunnelAngle = 49.23f;  // degrees about z, funnel 0 positive, funnel 1 negative
  static constexpr float kFunnelSeconds = 0.25f;
  static constexpr float kFunnelDelay = 0.5f;

  std::vector<engine::Ref<engine::SceneObject>> funnels;  // index 0 and 1
  engine::Ref<MergeManager> mergeManager;
  GameSetting* gameSetting = nullptr;

  void OnEnable() override;
  void OnDisable() override;

  // Handler of StartGameEvent.
  void GameStart();
  // Handler of LoseEvent; `time` is not used.
  void GameOver(float time);

 private:
  engine::SceneObject* Funnel(std::size_t index) const;
};
