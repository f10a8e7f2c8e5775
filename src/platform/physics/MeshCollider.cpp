#include "platform/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetMesh(MeshPtr mesh) {
  mesh_ = std::move(mesh);
  ShapeEdited();
}

ColliderShape MeshCollider::Shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::ConvexMesh;
  s.mesh = mesh_;
  return s;
}

}  // namespace engine
