#include "balls/BallController.h"

#include "balls/BallData_Asset.h"
#include "balls/BallHealth.h"
#include "balls/BallLevelController.h"
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "bus/Tags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "tower/IDamage.h"
#include "tower/Neutral_Slab_Health.h"
#include "tower/SlabBridge.h"
#include "bus/SoundDataAsset.h"

namespace {

engine::Runtime& Runtime() { return engine::Runtime::Current(); }
double Now() { return Runtime().Time().time; }

bool TouchesNeutralSlab(const engine::SceneObject& c) {
  const auto* bridge = c.GetComponent<SlabBridge>();
  return bridge && dynamic_cast<Neutral_Slab_Health*>(bridge->slabHealth.Get()) != nullptr;
}

}  // namespace

void BallController::SetLevelWithLastLevelKey(int l) {
  Level = l;
  if (ballLevelController) ballLevelController->lastLevel = l;
}

void BallController::OnCreate() {
  // The audio source lives on at the scene root, so the last bounce or landing is heard after the ball is gone.
  if (AS) AS->Owner().SetParent(nullptr, true);
}

void BallController::OnEnable() {
  enabledAt_ = lastContactAt_ = Now();
}

void BallController::OnDisable() {
  engine::tween::PauseTweensOf(GetTransform());
  StopRoutine(lateColliderTriggerCor);
}

void BallController::OnUpdate() {
  const double now = Now();
  if (!fallingForm_) {
    if (!lateColliderTriggerCor && now - enabledAt_ > kBallSwitchTimeout) {
      LOG_WARN("ball \"{}\" never reached the direction trigger; it switches to its falling form where it is",
               Owner().Name());
      LateColliderTrigger(true, 0);
    }
    return;
  }
  if (now - lastContactAt_ > kLostBallSeconds && ballHealth) {
    LOG_WARN("ball \"{}\" has touched nothing for {} s and is taken out of play", Owner().Name(), kLostBallSeconds);
    ballHealth->Die();
  }
}

void BallController::OnTriggerEnter(engine::Collider& other) {
  lastContactAt_ = Now();
  ProcessHit(&other.Owner());
}

bool BallController::ProcessHit(engine::SceneObject* c) {
  if (ignoreNextCollision || !c) return false;
  const bool slab = c->CompareTag(Tags::Slab);
  if (slab) {
    if (IDamage* damage = c->GetComponent<IDamage>()) {
      D = ballHealth ? ballHealth->BallDamageFactor() : 1;
      // The ball pays first; it may die here, and the contact still runs on.
      if (ballHealth && !TouchesNeutralSlab(*c)) ballHealth->DoDamage(D, &Owner());
      damage->BallDamageOnBall(&Owner());
      if (damage->DoDamage(D, &Owner())) return true;  // the slab broke: the ball falls on through it
    }
  }
  if (!slab && !c->CompareTag(Tags::Win)) return false;

  ignoreNextCollision = true;
  Invoke([this] { AllowCollision(); }, kIgnoreSeconds);
  Bounce();
  HitSlabEvent.Raise(c, BallMesh.Get());
  if (BallMesh) {
    engine::Transform& mesh = BallMesh->GetTransform();
    engine::tween::PauseTweensOf(mesh);
    mesh.SetLocalScale(glm::vec3(1));
    engine::tween::ShakeScale(mesh, 0.25f, {0.25f, 0.02f, 0.0f}, 10, 90.0f, true, engine::ShakeRandomness::Full)
        .SetEase(engine::Ease::Linear);
  }
  PlayContactSound(c);
  return true;
}

void BallController::AllowCollision() { ignoreNextCollision = false; }

void BallController::Bounce() {
  if (!rb) return;
  rb->SetVelocity(glm::vec3(0));
  const float r = engine::Random::Shared().Range(kMinBounceImpulse, kMaxBounceImpulse);
  rb->AddForce({0, r, 0}, engine::ForceMode::Impulse);
}

void BallController::PlayContactSound(engine::SceneObject* c) {
  SoundDataAsset* sounds = gameSetting ? gameSetting->SoundData : nullptr;
  if (c->CompareTag(Tags::Slab)) {
    const BallDataStruct* entry = BallData ? BallData->EntryForLevel(Level) : nullptr;
    if (!entry || entry->bounceSounds.empty()) {
      LOG_WARN("ball level {} has no bounce sound; the bounce is silent", Level);
      return;
    }
    const int i = engine::Random::Shared().Range(0, int(entry->bounceSounds.size()));
    if (sounds) sounds->PlayBounceSound(entry->bounceSounds[std::size_t(i)], AS.Get());
    return;
  }
  if (sounds) sounds->Play_SurfaceLand_Sound(AS.Get());
  StaticEvents::WinEvent.Raise(1.0f);
  engine::Transform& t = c->GetTransform();
  if (!t.Children().empty()) t.Children().front()->Owner().SetActive(true);
}

void BallController::LateColliderTrigger(bool trigger, float time) {
  StopRoutine(lateColliderTriggerCor);
  lateColliderTriggerCor = StartRoutine(ColliderSwitch(trigger, time));
}

engine::Routine BallController::ColliderSwitch(bool trigger, float time) {
  if (time > 0)
    co_await engine::WaitSeconds{time};
  else
    co_await engine::NextFrame{};
  lateColliderTriggerCor = {};
  engine::tween::PauseTweensOf(GetTransform());
  if (collider) {
    collider->SetTrigger(trigger);
    collider->SetCenter({0, -kFallingRadius, 0});
    collider->SetRadius(kFallingRadius);
  }
  Owner().SetLayer(std::max(0, engine::Layers::NameToLayer(Tags::BallLayer)));
  if (rb) rb->SetConstraints(engine::BodyConstraints::FreezePositionX | engine::BodyConstraints::FreezePositionZ);
  fallingForm_ = trigger;
  lastContactAt_ = Now();
}
