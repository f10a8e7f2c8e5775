#pragma once
// A falling ball's contacts: damage exchanged with slabs, the bounce, the win contact and the switch to the
// falling-collider form.
//
// After the direction trigger the ball's collider is a small trigger, so the physics world never stops it:
// every bounce is made here, on a collider entering the trigger, by zeroing the velocity and giving an upward
// impulse. Contacts in the 0.02 s after a bounce are ignored. The physics world tells a fast ball of what it met
// in the order it met it, with the ball standing where it touched: the bounce starts there, and what lay further
// down its path (the break point under the slab) is never met.
//
// Two guards keep a level from hanging on one ball: a ball still solid kBallSwitchTimeout seconds after it was
// made (it missed the direction trigger) switches to its falling form by itself, and a falling ball that has
// touched nothing for kLostBallSeconds (it fell past the tower) dies.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "tower/IDemotable.h"

namespace engine {
class AudioSource;
class MeshRenderer;
class PhysicsBody;
class SceneObject;
class SphereCollider;
}  // namespace engine
class BallData_Asset;
class BallHealth;
class BallLevelController;
class GameSetting;

class BallController : public engine::Component, public IDemotable {
  ENGINE_COMPONENT(BallController)
 public:
  static constexpr float kIgnoreSeconds = 0.02f;
  static constexpr float kMinBounceImpulse = 4.5f;
  static constexpr float kMaxBounceImpulse = 5.0f;
  static constexpr float kFallingRadius = 0.05f;
  static constexpr float kBallSwitchTimeout = 2.0f;
  static constexpr float kLostBallSeconds = 5.0f;

  // Raised on every bounce with the touched object and the ball's visible model; the splash handler listens.
  engine::Event<void(engine::SceneObject* touched, engine::MeshRenderer* ballMesh)> HitSlabEvent;
  engine::Ref<engine::MeshRenderer> BallMesh;
  engine::Ref<engine::PhysicsBody> rb;
  engine::Ref<engine::SphereCollider> collider;
  engine::Ref<engine::AudioSource> AS;
  GameSetting* gameSetting = nullptr;
  engine::Ref<BallHealth> ballHealth;
  engine::Ref<BallLevelController> ballLevelController;
  BallData_Asset* BallData = nullptr;

  void SetLevel(int l) { Level = l; }
  void SetLevelWithLastLevelKey(int l);
  int GetLevel() const { return Level; }
  // Cancels a pending collider switch and starts one that runs after `time` seconds (at least one frame).
  void LateColliderTrigger(bool trigger, float time);

  // True once the ball has its small trigger collider.
  bool InFallingForm() const { return fallingForm_; }
  // A damage slab's knock: DemoteBallOneLevel on this ball.
  void DemoteOneLevel() override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  bool ProcessHit(engine::SceneObject* c);
  void AllowCollision();
  void Bounce();
  void PlayContactSound(engine::SceneObject* c);
  engine::Routine ColliderSwitch(bool trigger, float time);

  int Level = 1;
  bool ignoreNextCollision = false;
  int D = 1;
  engine::RoutineHandle lateColliderTriggerCor;
  bool fallingForm_ = false;
  double enabledAt_ = 0;
  double lastContactAt_ = 0;
};
