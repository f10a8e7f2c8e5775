#pragma once
// Base of the collider components. A collider gives its object a shape in the physics world; it belongs to the
// nearest physics body on its object or above it, or is static when there is none. Colliders follow their
// transforms: moving or turning an object (or a parent) moves its colliders before the next step.
//
// Trigger colliders are passed through and report OnTriggerEnter/Stay/Exit; solid ones collide and report
// OnCollisionEnter/Exit. A trigger pair needs a physics body on at least one side (kinematic counts), a
// collision pair a moving (non-kinematic) body; two static colliders never pair.
#include "platform/core/Component.h"
#include "platform/core/Mesh.h"
#include "platform/core/NotCopied.h"
#include "platform/physics/PhysicsServer.h"

#include <functional>

namespace engine {

class PhysicsBody;

// The shape a collider asks for, in its object's local space (the object's scale applies on top).
struct ColliderShape {
  enum class Kind { Sphere, Box, ConvexMesh };
  Kind kind = Kind::Sphere;
  glm::vec3 center{0};
  float radius = 0.5f;  // sphere
  glm::vec3 size{1};    // box, full size
  MeshPtr mesh;         // convex mesh: its convex hull
};

class Collider : public Component {
 public:
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);
  // The body this collider belongs to, or null when it is static.
  PhysicsBody* AttachedBody() const;
  virtual ColliderShape Shape() const = 0;

  // How a new collider finds its object's mesh, which the rendering area owns (the mesh filter). A collider
  // whose shape was never set takes its shape from that mesh when first enabled. Unset: no mesh is found.
  using MeshLookup = std::function<MeshPtr(const SceneObject&)>;
  static void SetMeshLookup(MeshLookup lookup);
  static MeshPtr LookUpMesh(const SceneObject& object);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Collider() = default;
  Collider(const Collider& other) : Component(other), trigger_(other.trigger_), fitPending_(other.fitPending_) {}
  // Subclasses call this from every shape setter: the shape is now the caller's, not the mesh's.
  void ShapeEdited();
  // Takes the shape from the object's mesh (only while the shape has never been set).
  virtual void FitToMesh(const MeshPtr& mesh) = 0;

 private:
  void Register();
  void Unregister();

  bool trigger_ = false;
  bool fitPending_ = true;
  NotCopied<PhysicsHandle> handle_;
};

}  // namespace engine
