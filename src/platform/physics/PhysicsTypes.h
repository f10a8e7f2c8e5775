#pragma once
// Plain records the physics area hands to game code: ray-cast hits, collision reports and body settings.
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider;
class PhysicsBody;
class SceneObject;

// Whether queries report trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// How AddForce treats its vector.
enum class ForceMode {
  Force,          // newtons, over the next step
  Acceleration,   // m/s^2 over the next step, whatever the mass
  Impulse,        // newton-seconds, at once
  VelocityChange  // m/s, at once, whatever the mass
};

enum class CollisionDetection { Discrete, Continuous, ContinuousDynamic };

// Axes a body may not move or turn about (world axes), as bit flags.
namespace BodyConstraints {
inline constexpr uint32_t None = 0;
inline constexpr uint32_t FreezePositionX = 1u << 0;
inline constexpr uint32_t FreezePositionY = 1u << 1;
inline constexpr uint32_t FreezePositionZ = 1u << 2;
inline constexpr uint32_t FreezeRotationX = 1u << 3;
inline constexpr uint32_t FreezeRotationY = 1u << 4;
inline constexpr uint32_t FreezeRotationZ = 1u << 5;
inline constexpr uint32_t FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr uint32_t FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr uint32_t FreezeAll = FreezePosition | FreezeRotation;
}  // namespace BodyConstraints

struct RaycastHit {
  glm::vec3 point{0};
  glm::vec3 normal{0};  // unit, facing the ray's origin side of the surface
  float distance = 0;   // from the ray's origin
  Ref<Collider> collider;
  Ref<SceneObject> object;  // the collider's object
  Ref<PhysicsBody> body;    // the body the collider belongs to; absent for a static collider
};

struct ContactPoint {
  glm::vec3 point{0};
  glm::vec3 normal{0};   // unit, from the other collider towards this one
  float separation = 0;  // negative while the shapes overlap
};

// What a component learns about a collision it takes part in; "other" is the far side.
struct Collision {
  Ref<Collider> collider;   // the other collider
  Ref<SceneObject> object;  // its object
  Ref<PhysicsBody> body;    // its body; absent when it is static
  std::vector<ContactPoint> contacts;
  glm::vec3 relativeVelocity{0};  // velocity of the other side minus this side's, at the start of the step
};

}  // namespace engine
