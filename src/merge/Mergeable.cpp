#include "merge/Mergeable.h"

#include "flow/StaticEvents.h"
#include "flow/Tags.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

void Mergeable::SpawnMyBall(engine::SceneObject* obj, glm::vec3 pos, int level, float time) {
  if (!obj) return;
  picked = true;
  obj->SetTag(Tags::Un);
  StopRoutine(SpawnMyBallCor);
  SpawnMyBallCor = StartRoutine(SendOff(obj, pos, level, time));
  engine::tween::Move(obj->GetTransform(), pos, time).SetEase(engine::Ease::Linear);
}

engine::Routine Mergeable::SendOff(engine::SceneObject* obj, glm::vec3 pos, int level, float time) {
  engine::Ref<engine::SceneObject> ball(obj);
  co_await engine::WaitSeconds{time};
  SpawnMyBallCor = {};
  if (!ball) co_return;
  engine::tween::PauseTweensOf(ball->GetTransform());
  StaticEvents::BallEvents.CreateBallEvent.Raise(pos, level);
  ball->SetActive(false);
}
