#include "platform/render/MeshRenderer.h"

#include "platform/core/SceneObject.h"
#include "platform/render/FrameBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderServer.h"

namespace engine {

void MeshRenderer::BoundsChanged() {
  if (RenderServer* server = Server()) server->BoundsChanged(*this);
}

void MeshRenderer::Submit(FrameBuilder& frame) {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->SharedMesh()) return;
  const glm::mat4& model = GetTransform().LocalToWorld();
  if (!frame.Visible(filter->MeshBounds(), model)) {
    frame.CountCulled();
    return;
  }
  const auto& materials = SharedMaterials();
  if (materials.empty()) {
    frame.AddMesh(filter->SharedMesh(), model, DrawMaterial());
    return;
  }
  for (const MaterialPtr& m : materials) frame.AddMesh(filter->SharedMesh(), model, m ? *m : DrawMaterial());
}

}  // namespace engine
