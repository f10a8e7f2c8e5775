#pragma once
// The physics backend as components and game code see it. InstallPhysics (Physics.h) adds the Bullet one;
// without a server, colliders and bodies log once and do nothing.
//
// Every fixed step the server brings moved, changed, added and removed colliders and bodies into its world,
// steps it once, writes the poses of moving bodies back to their transforms and then delivers the trigger
// and collision notifications of that step.
#include "platform/core/MathUtil.h"
#include "platform/core/Ray.h"
#include "platform/core/Server.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstddef>
#include <cstdint>

namespace engine {

class Collider;
class PhysicsBody;

// Which slot of the server a component occupies; generational, so a stale handle never resolves.
struct PhysicsHandle {
  uint32_t index = 0;  // 0: none
  uint32_t generation = 0;
  explicit operator bool() const { return index != 0; }
};

class PhysicsServer : public Server {
 public:
  // --- queries and settings ---
  // Nearest hit along the ray (unlimited length) on the layers in `layerMask`.
  virtual bool Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) = 0;
  virtual void IgnoreLayerCollision(int layerA, int layerB, bool ignore) = 0;
  virtual bool GetIgnoreLayerCollision(int layerA, int layerB) const = 0;
  // Physics bodies in the world now (what each step moves).
  virtual std::size_t BodyCount() const = 0;

  // --- used by Collider ---
  virtual PhysicsHandle AddCollider(Collider& collider) = 0;
  virtual void RemoveCollider(PhysicsHandle handle) = 0;
  virtual void ColliderChanged(PhysicsHandle handle) = 0;  // shape or trigger flag

  // --- used by PhysicsBody ---
  virtual PhysicsHandle AddBody(PhysicsBody& body) = 0;
  virtual void RemoveBody(PhysicsHandle handle) = 0;
  virtual void BodySettingsChanged(PhysicsHandle handle) = 0;  // mass, gravity, kinematic, constraints, detection
  virtual glm::vec3 BodyVelocity(PhysicsHandle handle) const = 0;
  virtual void SetBodyVelocity(PhysicsHandle handle, const glm::vec3& velocity) = 0;
  virtual glm::vec3 BodyAngularVelocity(PhysicsHandle handle) const = 0;
  virtual void SetBodyAngularVelocity(PhysicsHandle handle, const glm::vec3& velocity) = 0;
  virtual void AddBodyForce(PhysicsHandle handle, const glm::vec3& force, ForceMode mode) = 0;
};

}  // namespace engine
