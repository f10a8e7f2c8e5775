#pragma once
// Entry points of the physics area: InstallPhysics adds the Bullet server to a runtime, and Physics reaches
// the current runtime's server for queries and the layer-vs-layer collision matrix.
#include "platform/core/Layers.h"
#include "platform/physics/PhysicsServer.h"

namespace engine {

class Runtime;

// Adds the physics server (once; a second call returns the first server).
PhysicsServer& InstallPhysics(Runtime& runtime);

class Physics {
 public:
  // Nearest collider hit by the ray, unlimited length, on the layers of `layerMask`.
  static bool Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask = Layers::kEverything,
                      QueryTriggers triggers = QueryTriggers::Collide);
  // Colliders on these two layers pass through each other and never notify each other.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // The current runtime's server, or null. Its absence is logged once for a runtime, not once per
  // component: `asker` (the component asking) marks the runtime as told while it lives.
  static PhysicsServer* Server(const Object* asker = nullptr);
};

}  // namespace engine
