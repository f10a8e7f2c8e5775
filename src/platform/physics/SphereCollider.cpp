#include "platform/physics/SphereCollider.h"

#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"

#include <cmath>

namespace engine {

void SphereCollider::SetCenter(const glm::vec3& center) {
  if (!IsFinite(center)) {
    LOG_WARN("sphere collider on \"{}\": centre is not finite, kept", Owner().Name());
    return;
  }
  center_ = center;
  ShapeEdited();
}

void SphereCollider::SetRadius(float radius) {
  if (!std::isfinite(radius) || radius < 0) {
    LOG_WARN("sphere collider on \"{}\": radius {} is invalid, using 0", Owner().Name(), radius);
    radius = 0;
  }
  radius_ = radius;
  ShapeEdited();
}

ColliderShape SphereCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

void SphereCollider::FitToMesh(const MeshPtr& mesh) {
  const Bounds b = mesh->ComputeBounds();
  if (!IsFinite(b.center) || !IsFinite(b.extents)) return;  // a broken mesh keeps the sphere it had
  center_ = b.center;
  radius_ = std::max(b.extents.x, std::max(b.extents.y, b.extents.z));
}

}  // namespace engine
