#include "platform/physics/BoxCollider.h"

#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/SceneObject.h"

#include <cmath>

namespace engine {

void BoxCollider::SetCenter(const glm::vec3& center) {
  if (!IsFinite(center)) {
    LOG_WARN("box collider on \"{}\": centre is not finite, kept", Owner().Name());
    return;
  }
  center_ = center;
  ShapeEdited();
}

void BoxCollider::SetSize(const glm::vec3& size) {
  if (!IsFinite(size)) {
    LOG_WARN("box collider on \"{}\": size is not finite, kept", Owner().Name());
    return;
  }
  size_ = glm::abs(size);
  ShapeEdited();
}

void BoxCollider::FitToBounds(const Bounds& bounds) {
  if (!IsFinite(bounds.center) || !IsFinite(bounds.extents)) {
    LOG_WARN("box collider on \"{}\": bounds are not finite, kept", Owner().Name());
    return;
  }
  center_ = bounds.center;
  size_ = glm::abs(bounds.Size());
  ShapeEdited();
}

ColliderShape BoxCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.center = center_;
  s.size = size_;
  return s;
}

void BoxCollider::FitToMesh(const MeshPtr& mesh) {
  const Bounds b = mesh->ComputeBounds();
  if (!IsFinite(b.center) || !IsFinite(b.extents)) return;
  center_ = b.center;
  size_ = glm::abs(b.Size());
}

}  // namespace engine
