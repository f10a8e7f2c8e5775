#pragma once
// A box of `size` around `center` (object space), scaled with the object. A new box on an object with a mesh
// takes the mesh's bounds (see Collider::SetMeshLookup), as does FitToBounds on request.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
  ENGINE_COMPONENT(BoxCollider)
 public:
  glm::vec3 Center() const { return center_; }
  void SetCenter(const glm::vec3& center);
  glm::vec3 Size() const { return size_; }
  void SetSize(const glm::vec3& size);
  // Centre and size from mesh bounds (object space).
  void FitToBounds(const Bounds& bounds);

  ColliderShape Shape() const override;

 protected:
  void FitToMesh(const MeshPtr& mesh) override;

 private:
  glm::vec3 center_{0};
  glm::vec3 size_{1};
};

}  // namespace engine
