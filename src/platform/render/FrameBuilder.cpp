#include "platform/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameBuilder::FrameBuilder(render::CameraPass& pass, const View& view, TexturePtr particleTexture)
    : pass_(pass), view_(view), particleTexture_(std::move(particleTexture)) {
  // Frustum planes from the combined matrix (rows of the transposed matrix), normalised. Bottom and top
  // first: most of a tall tower is culled by one of them, after one test.
  const glm::mat4 m = glm::transpose(view.viewProjection);
  planes_[0] = m[3] + m[1];
  planes_[1] = m[3] - m[1];
  planes_[2] = m[3] + m[0];
  planes_[3] = m[3] - m[0];
  planes_[4] = m[3] + m[2];
  planes_[5] = m[3] - m[2];
  for (auto& p : planes_) {
    const float len = glm::length(glm::vec3(p));
    if (len > 0) p /= len;
  }
}

bool FrameBuilder::Visible(const Bounds& localBounds, const glm::mat4& model) const {
  const glm::vec3 center = glm::vec3(model * glm::vec4(localBounds.center, 1));
  const float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                glm::length(glm::vec3(model[2]))});
  return SphereVisible(center, glm::length(localBounds.extents) * scale);
}



void FrameBuilder::AddMesh(const MeshPtr& mesh, const glm::mat4& model, const Material& material) {
  render::MeshDraw draw;
  draw.mesh = mesh;
  draw.model = model;
  draw.color = material.color;
  draw.texture = material.texture;
  draw.shading = material.shading;
  draw.doubleSided = material.doubleSided;
  draw.viewDepth = DepthOf(glm::vec3(model[3]));
  if (material.transparent) {
    pass_.transparentOrder.push_back({render::TransparentEntry::Kind::Mesh, uint32_t(pass_.transparentMeshes.size()),
                                      draw.viewDepth, uint32_t(pass_.transparentOrder.size())});
    pass_.transparentMeshes.push_back(std::move(draw));
  } else {
    pass_.opaque.push_back(std::move(draw));
  }
}

void FrameBuilder::BeginDynamic() { dynamicStart_ = uint32_t(pass_.vertices.size()); }

void FrameBuilder::AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color) {
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i : kOrder) pass_.vertices.push_back({corners[i], uvs[i], color});
}

void FrameBuilder::EndDynamic(const TexturePtr& texture, const glm::vec3& sortPoint) {
  const uint32_t end = uint32_t(pass_.vertices.size());
  if (end == dynamicStart_) return;
  render::DynamicDraw draw;
  draw.firstVertex = dynamicStart_;
  draw.vertexCount = end - dynamicStart_;
  draw.texture = texture;
  draw.viewDepth = DepthOf(sortPoint);
  pass_.transparentOrder.push_back({render::TransparentEntry::Kind::Dynamic, uint32_t(pass_.dynamic.size()),
                                    draw.viewDepth, uint32_t(pass_.transparentOrder.size())});
  pass_.dynamic.push_back(std::move(draw));
}

}  // namespace engine
