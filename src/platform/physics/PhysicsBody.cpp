#include "platform/physics/PhysicsBody.h"

#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
PhysicsServer* ServerFor(const PhysicsHandle& handle) {
  if (!handle) return nullptr;
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->GetServer<PhysicsServer>() : nullptr;
}
// A frozen axis holds still: Bullet's axis factors only stop new motion, so what already moves along a frozen
// axis is taken out here, whenever velocities are set and when an axis becomes frozen.
glm::vec3 Unfrozen(glm::vec3 v, uint32_t constraints, uint32_t x, uint32_t y, uint32_t z) {
  if (constraints & x) v.x = 0;
  if (constraints & y) v.y = 0;
  if (constraints & z) v.z = 0;
  return v;
}
glm::vec3 LinearAllowed(const glm::vec3& v, uint32_t c) {
  return Unfrozen(v, c, BodyConstraints::FreezePositionX, BodyConstraints::FreezePositionY,
                  BodyConstraints::FreezePositionZ);
}
glm::vec3 AngularAllowed(const glm::vec3& v, uint32_t c) {
  return Unfrozen(v, c, BodyConstraints::FreezeRotationX, BodyConstraints::FreezeRotationY,
                  BodyConstraints::FreezeRotationZ);
}
}  // namespace

glm::vec3 PhysicsBody::Velocity() const {
  if (PhysicsServer* s = ServerFor(*handle_)) return s->BodyVelocity(*handle_);
  return *velocity_;
}

void PhysicsBody::SetVelocity(const glm::vec3& velocity) {
  if (!IsFinite(velocity)) {
    LOG_WARN("body on \"{}\": velocity is not finite, kept", Owner().Name());
    return;
  }
  const glm::vec3 allowed = LinearAllowed(velocity, constraints_);
  if (PhysicsServer* s = ServerFor(*handle_))
    s->SetBodyVelocity(*handle_, allowed);
  else
    *velocity_ = allowed;
}

glm::vec3 PhysicsBody::AngularVelocity() const {
  if (PhysicsServer* s = ServerFor(*handle_)) return s->BodyAngularVelocity(*handle_);
  return *angularVelocity_;
}

void PhysicsBody::SetAngularVelocity(const glm::vec3& velocity) {
  if (!IsFinite(velocity)) {
    LOG_WARN("body on \"{}\": angular velocity is not finite, kept", Owner().Name());
    return;
  }
  const glm::vec3 allowed = AngularAllowed(velocity, constraints_);
  if (PhysicsServer* s = ServerFor(*handle_))
    s->SetBodyAngularVelocity(*handle_, allowed);
  else
    *angularVelocity_ = allowed;
}

void PhysicsBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (!IsFinite(force)) {
    LOG_WARN("body on \"{}\": force is not finite, ignored", Owner().Name());
    return;
  }
  if (PhysicsServer* s = ServerFor(*handle_)) s->AddBodyForce(*handle_, force, mode);
}

void PhysicsBody::SetMass(float mass) {
  // Same bounds as the usual engines: a body always has some mass, never an absurd one.
  constexpr float kMin = 1e-7f, kMax = 1e9f;
  if (!std::isfinite(mass) || mass < kMin || mass > kMax) {
    const float clamped = std::isfinite(mass) && mass > 0 ? std::clamp(mass, kMin, kMax) : 1.0f;
    LOG_WARN("body on \"{}\": mass {} is out of range, using {}", Owner().Name(), mass, clamped);
    mass = clamped;
  }
  mass_ = mass;
  SettingsChanged();
}

void PhysicsBody::SetUseGravity(bool useGravity) {
  if (useGravity_ == useGravity) return;
  useGravity_ = useGravity;
  SettingsChanged();
}

void PhysicsBody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  SettingsChanged();
}

void PhysicsBody::SetConstraints(uint32_t constraints) {
  constraints &= BodyConstraints::FreezeAll;
  if (constraints_ == constraints) return;
  constraints_ = constraints;
  SettingsChanged();
  SetVelocity(Velocity());
  SetAngularVelocity(AngularVelocity());
}

void PhysicsBody::SetDetectionMode(CollisionDetection mode) {
  if (detection_ == mode) return;
  detection_ = mode;
  SettingsChanged();
}

void PhysicsBody::SettingsChanged() {
  if (PhysicsServer* s = ServerFor(*handle_)) s->BodySettingsChanged(*handle_);
}

void PhysicsBody::OnEnable() {
  if (*handle_) return;
  if (PhysicsServer* server = Physics::Server(this)) handle_ = server->AddBody(*this);
}

void PhysicsBody::OnDisable() { Unregister(); }
void PhysicsBody::OnDestroy() { Unregister(); }

void PhysicsBody::Unregister() {
  if (!*handle_) return;
  const PhysicsHandle handle = *handle_;
  PhysicsServer* server = ServerFor(handle);
  handle_ = PhysicsHandle{};
  if (server) server->RemoveBody(handle);  // stores the velocities back here first
}

}  // namespace engine
