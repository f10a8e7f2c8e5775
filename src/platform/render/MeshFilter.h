#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include "platform/core/Component.h"
#include "platform/core/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
  ENGINE_COMPONENT(MeshFilter)
 public:
  MeshFilter() = default;
  explicit MeshFilter(MeshPtr mesh) : mesh_(std::move(mesh)), bounds_(mesh_ ? mesh_->ComputeBounds() : Bounds{}) {}

  const MeshPtr& SharedMesh() const { return mesh_; }
  void SetSharedMesh(MeshPtr mesh);
  void OnEnable() override;  // the renderer beside it may have waited for a mesh
  // Local bounds of the mesh (meshes never change once shared).
  const Bounds& MeshBounds() const { return bounds_; }

 private:
  MeshPtr mesh_;
  Bounds bounds_;
};

}  // namespace engine
