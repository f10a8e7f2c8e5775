/*
 * Keeps the cached bounds in step with the mesh and reports changes to the MeshRenderer beside it;
 * a swap made while inactive is reported on enabling.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

void MeshFilter::SetSharedMesh(MeshPtr mesh) {
  mesh_ = std::move(mesh);
  bounds_ = mesh_ ? mesh_->ComputeBounds() : Bounds{};
  if (IsActiveAndEnabled())
    if (MeshRenderer* r = GetComponent<MeshRenderer>()) r->BoundsChanged();
}

void MeshFilter::OnEnable() {
  if (MeshRenderer* r = GetComponent<MeshRenderer>()) r->BoundsChanged();
}

}  // namespace engine
