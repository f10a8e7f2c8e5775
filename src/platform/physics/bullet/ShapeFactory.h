#pragma once
// Bullet shapes for colliders at a given world scale. Convex hulls are costly to build and to hold, so one
// hull is shared by every collider with the same mesh and scale (a tower has thousands of equal parts).
// A collider whose scale changes (a pulsing root) is resized in place instead of being built again.
#include "platform/core/Mesh.h"
#include "platform/physics/Collider.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>

class btCollisionShape;
class btConvexHullShape;

namespace engine::bullet {

class ShapeFactory {
 public:
  struct Made {
    std::shared_ptr<btCollisionShape> shape;  // null when the collider has nothing to collide with
    glm::vec3 offset{0};                      // shape centre from the object's origin, scaled, object axes
    std::string problem;                      // why there is no shape
  };
  Made Make(const ColliderShape& wanted, const glm::vec3& scale);
  // Resizes `shape`, made by Make at world scale `built`, to world scale `scale` without building it again.
  // A shared hull is first copied (`own` tells whether the shape is the collider's own already). Returns the
  // shape to use from now on, or null when only a new shape will do (mirrored, flattened or much resized).
  static std::shared_ptr<btCollisionShape> Resize(const std::shared_ptr<btCollisionShape>& shape, bool& own,
                                                  const ColliderShape& wanted, const glm::vec3& built,
                                                  const glm::vec3& scale);
  // Where the shape's centre sits, from the object's origin (object axes, scaled).
  static glm::vec3 Offset(const ColliderShape& wanted, const glm::vec3& scale) {
    return wanted.kind == ColliderShape::Kind::ConvexMesh ? glm::vec3(0) : wanted.center * scale;
  }

 private:
  std::shared_ptr<btCollisionShape> Hull(const MeshPtr& mesh, const glm::vec3& scale, std::string& problem);

  struct HullEntry {
    std::weak_ptr<const Mesh> mesh;  // guards against a new mesh at a freed mesh's address
    std::weak_ptr<btCollisionShape> shape;
  };
  using HullKey = std::tuple<const Mesh*, float, float, float>;
  std::map<HullKey, HullEntry> hulls_;
  std::size_t insertsSincePrune_ = 0;
};

}  // namespace engine::bullet
