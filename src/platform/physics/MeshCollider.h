#pragma once
// The convex hull of a mesh (object space), scaled with the object. Concave meshes are not supported: the
// hull is what collides. A new mesh collider takes its object's mesh (see Collider::SetMeshLookup).
#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
  ENGINE_COMPONENT(MeshCollider)
 public:
  const MeshPtr& SharedMesh() const { return mesh_; }
  void SetMesh(MeshPtr mesh);

  ColliderShape Shape() const override;

 protected:
  void FitToMesh(const MeshPtr& mesh) override { mesh_ = mesh; }

 private:
  MeshPtr mesh_;
};

}  // namespace engine
