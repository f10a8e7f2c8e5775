#include "balls/BallSpawnManager.h"

#include "balls/BallController.h"
#include "balls/BallHealth.h"
#include "bus/GenericTriggerEnter.h"
#include "bus/StaticEvents.h"
#include "bus/Tags.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/physics/SphereCollider.h"

#include <algorithm>

void BallSpawnManager::OnEnable() {
  StaticEvents::TutorialEvents.Tutorial1Event.Subscribe<&BallSpawnManager::Tutorial1Level>(this);
  StaticEvents::BallEvents.BallDeathEvent.Subscribe<&BallSpawnManager::BallDeath>(this);
  StaticEvents::BallEvents.BallSpawnEvent.Subscribe<&BallSpawnManager::SpawnBalls>(this);
  StaticEvents::BallEvents.CreateBallEvent.Subscribe<&BallSpawnManager::CreateBall>(this);
  if (BallDirectionCollider) {
    BallDirectionCollider->TriggerEnterEvent.Subscribe<&BallSpawnManager::TriggerEnter>(this);
    subscribedTrigger_ = BallDirectionCollider;
  } else {
    LOG_WARN("ball spawner has no direction trigger; balls switch to their falling form on their own");
  }
  StaticEvents::StartGameEvent.Subscribe<&BallSpawnManager::GameStarted>(this);
}

void BallSpawnManager::OnDisable() {
  StaticEvents::TutorialEvents.Tutorial1Event.Unsubscribe<&BallSpawnManager::Tutorial1Level>(this);
  StaticEvents::BallEvents.BallDeathEvent.Unsubscribe<&BallSpawnManager::BallDeath>(this);
  StaticEvents::BallEvents.BallSpawnEvent.Unsubscribe<&BallSpawnManager::SpawnBalls>(this);
  StaticEvents::BallEvents.CreateBallEvent.Unsubscribe<&BallSpawnManager::CreateBall>(this);
  if (GenericTriggerEnter* t = subscribedTrigger_.Get())
    t->TriggerEnterEvent.Unsubscribe<&BallSpawnManager::TriggerEnter>(this);
  subscribedTrigger_ = {};
  StaticEvents::StartGameEvent.Unsubscribe<&BallSpawnManager::GameStarted>(this);
}

void BallSpawnManager::OnStart() { balls.clear(); }

void BallSpawnManager::SpawnBalls(Mergeable* obj, glm::vec3 pos_) {
  if (!obj) return;
  if (!sendTableBall) {
    LOG_ERROR("ball spawner has no way to send a table ball to the tower; the ball stays on the table");
    return;
  }
  sendTableBall(obj, pos_, Speed);
}

void BallSpawnManager::CreateBall(glm::vec3 pos, int l) {
  BallController* templ = BallTemplate.Get();
  if (!templ) {
    LOG_ERROR("ball spawner has no ball template; no ball of level {} is made", l);
    return;
  }
  templ->Owner().SetActive(false);
  engine::SceneObject* ball = engine::Runtime::Current().Instantiate(templ->Owner());
  ball->SetLayer(std::max(0, engine::Layers::NameToLayer(Tags::DefaultLayer)));
  ball->GetTransform().SetPosition(pos);
  if (auto* health = ball->GetComponent<BallHealth>()) {
    if (auto* controller = ball->GetComponent<BallController>()) controller->SetLevel(l);
    health->SetTotalHealth(NewBallHitPoints(l));
    if (tutorial1Level) health->DontTakeDamageBool = true;
  }
  if (auto* controller = ball->GetComponent<BallController>())
    if (controller->collider) controller->collider->SetTrigger(false);
  ball->SetActive(true);
  balls.emplace_back(ball);
  ++ballsMade_;
  ball->GetTransform().SetEulerAngles({0, 0, 0});
}

void BallSpawnManager::BallDeath(engine::SceneObject* obj) {
  if (balls.empty() || !obj) return;
  auto it = std::find_if(balls.begin(), balls.end(), [obj](const auto& b) { return b.Get() == obj; });
  if (it == balls.end()) return;
  balls.erase(it);
  if (balls.empty()) StaticEvents::LoseEvent.Raise(kLoseDelay);
}

void BallSpawnManager::Tutorial1Level() { tutorial1Level = true; }

void BallSpawnManager::TriggerEnter(engine::SceneObject* other) {
  if (!other || other->Name() == kMarkedName) return;
  auto* controller = other->GetComponent<BallController>();
  if (!controller) return;
  other->SetName(kMarkedName);
  engine::Transform& t = other->GetTransform();
  glm::vec3 p = t.Position();
  if (p.x < -kCentreHalfWidth || p.x > kCentreHalfWidth) p.x = engine::Random::Shared().Range(kCentreMin, kCentreMax);
  t.SetPosition(p);
  controller->LateColliderTrigger(true, 0);
}

void BallSpawnManager::GameStarted() {
  StopRoutine(emptyDropWatch_);
  emptyDropWatch_ = StartRoutine(EmptyDropWatch());
}

engine::Routine BallSpawnManager::EmptyDropWatch() {
  const int madeBefore = ballsMade_;
  co_await engine::WaitSeconds{kEmptyDropSeconds};
  emptyDropWatch_ = {};
  if (ballsMade_ == madeBefore && balls.empty()) {
    LOG_INFO("the drop made no ball; the level is lost");
    StaticEvents::LoseEvent.Raise(kLoseDelay);
  }
}
