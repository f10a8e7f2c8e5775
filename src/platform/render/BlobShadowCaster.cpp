#include "platform/render/BlobShadowCaster.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderServer.h"

#include <algorithm>
#include <cmath>

namespace engine {

render::BlobShadow BlobShadowCaster::Shadow() const {
  const Transform& t = GetTransform();
  const glm::mat4 world = t.LocalToWorld();
  render::BlobShadow blob;
  blob.center = t.Position();
  blob.radius = std::isfinite(radius) ? radius : 0.0f;
  if (blob.radius <= 0)
    if (const MeshFilter* filter = Owner().GetComponent<MeshFilter>()) {
      const Bounds& b = filter->MeshBounds();
      const float scale = std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                                    glm::length(glm::vec3(world[2]))});
      blob.center = glm::vec3(world * glm::vec4(b.center, 1));
      blob.radius = std::max({b.extents.x, b.extents.z}) * scale;
    }
  blob.strength = std::isfinite(strength) ? std::clamp(strength, 0.0f, 1.0f) : 0.0f;
  if (!std::isfinite(blob.center.x + blob.center.y + blob.center.z) || !std::isfinite(blob.radius)) blob.radius = 0;
  return blob;
}

void BlobShadowCaster::OnEnable() {
  if (RenderServer* server = RenderServer::CurrentOrWarn(TypeName())) {
    server->Add(*this);
    registered_ = true;
  }
}

void BlobShadowCaster::OnDisable() {
  if (*registered_)
    if (RenderServer* server = RenderServer::Current()) server->Remove(*this);
  registered_ = false;
}

}  // namespace engine
