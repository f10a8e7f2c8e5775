#pragma once
// A physics body: its object moves under gravity, forces and contacts. The colliders on its object and on its
// children (down to another body) belong to it; a body without colliders still falls, touching nothing.
// After every fixed step the body writes its pose into its object's transform; setting that transform from
// a script teleports the body (velocity kept). A kinematic body moves only where its transform is put.
//
// Defaults: mass 1, gravity on, not kinematic, nothing frozen, continuous collision detection: a fast body
// does not pass through thin colliders in one step (solid ones are stopped at them, trigger-only ones are
// swept and report what they crossed). Discrete detection looks at the end of each step only.
// Freezing an axis also stops the motion already under way along it.
#include "platform/core/Component.h"
#include "platform/core/NotCopied.h"
#include "platform/physics/PhysicsServer.h"

namespace engine {

class PhysicsBody final : public Component {
  ENGINE_COMPONENT(PhysicsBody)
 public:
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  glm::vec3 AngularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const glm::vec3& velocity);
  // World-space force through the centre of mass. Ignored while the body is inactive or kinematic.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);

  float Mass() const { return mass_; }
  void SetMass(float mass);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool useGravity);
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  uint32_t Constraints() const { return constraints_; }  // BodyConstraints flags
  // Freezing an axis also stops the motion the body already has along it; velocities set later keep it still.
  void SetConstraints(uint32_t constraints);
  CollisionDetection DetectionMode() const { return detection_; }
  void SetDetectionMode(CollisionDetection mode);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Used by the server: the velocities kept while the body is out of the world.
  void StoreVelocities(const glm::vec3& linear, const glm::vec3& angular) {
    *velocity_ = linear;
    *angularVelocity_ = angular;
  }

 private:
  void SettingsChanged();
  void Unregister();

  float mass_ = 1.0f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  uint32_t constraints_ = BodyConstraints::None;
  CollisionDetection detection_ = CollisionDetection::Continuous;
  NotCopied<glm::vec3> velocity_;  // copies start at rest
  NotCopied<glm::vec3> angularVelocity_;
  NotCopied<PhysicsHandle> handle_;
};

}  // namespace engine
