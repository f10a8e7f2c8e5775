#include "flow/Ball_Drop_Scenario_Manager.h"

#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "merge/MergeManager.h"
#include "merge/Mergeable.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

void Ball_Drop_Scenario_Manager::OnEnable() {
  StaticEvents::StartGameEvent.Subscribe<&Ball_Drop_Scenario_Manager::GameStart>(this);
  StaticEvents::LoseEvent.Subscribe<&Ball_Drop_Scenario_Manager::GameOver>(this);
}

void Ball_Drop_Scenario_Manager::OnDisable() {
  StaticEvents::StartGameEvent.Unsubscribe<&Ball_Drop_Scenario_Manager::GameStart>(this);
  StaticEvents::LoseEvent.Unsubscribe<&Ball_Drop_Scenario_Manager::GameOver>(this);
}

engine::SceneObject* Ball_Drop_Scenario_Manager::Funnel(std::size_t index) const {
  return index < funnels.size() ? funnels[index].Get() : nullptr;
}

void Ball_Drop_Scenario_Manager::GameStart() {
  // A level already won or lost stays decided: a later start must not reopen the outcome.
  if (gameSetting && !gameSetting->IsGameDecisionStatus()) gameSetting->Set_GameStatus(GameSetting::Status::MainMenu);
  if (MergeManager* table = mergeManager.Get()) {
    for (Mergeable* ball : table->TableBalls()) {
      const glm::vec3 at = ball->GetTransform().Position();
      StaticEvents::BallEvents.BallSpawnEvent.Raise(ball, glm::vec3{at.x, at.y, kDropDepth});
    }
  } else {
    LOG_ERROR("ball drop has no merge table; nothing is dropped");
  }
  for (std::size_t i = 0; i < 2; ++i) {
    engine::SceneObject* funnel = Funnel(i);
    if (!funnel) continue;
    engine::Transform& t = funnel->GetTransform();
    engine::tween::PauseTweensOf(t);
    engine::tween::RotateLocal(t, glm::vec3{0.0f, 0.0f, i == 0 ? kFunnelAngle : -kFunnelAngle}, kFunnelSeconds)
        .SetEase(engine::Ease::Linear)
        .SetDelay(kFunnelDelay);
  }
}

void Ball_Drop_Scenario_Manager::GameOver(float) {
  for (std::size_t i = 0; i < 2; ++i) {
    if (engine::SceneObject* funnel = Funnel(i)) {
      engine::tween::PauseTweensOf(funnel->GetTransform());  // an opening still waiting for its delay
      funnel->GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
    }
  }
}
