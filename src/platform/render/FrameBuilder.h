#pragma once
// What a renderer sees while the server builds one camera's pass: the camera's frame, a visibility test
// and the calls that add geometry.
#include "platform/core/Mesh.h"
#include "platform/render/DrawList.h"

#include <cmath>

namespace engine {

class FrameBuilder {
 public:
  struct View {
    glm::vec3 position{0};  // world
    glm::vec3 forward{0, 0, 1};
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    glm::mat4 viewProjection{1};
  };

  FrameBuilder(render::CameraPass& pass, const View& view, TexturePtr particleTexture);

  const View& Camera() const { return view_; }
  float DepthOf(const glm::vec3& world) const { return glm::dot(world - view_.position, view_.forward); }

  // Whether a mesh with these local bounds, placed by `model`, may touch the camera's view.
  bool Visible(const Bounds& localBounds, const glm::mat4& model) const;
  // Whether a world-space sphere may touch the camera's view (called once a row of the scene: inline).
  bool SphereVisible(const glm::vec3& center, float radius) const {
    if (!std::isfinite(radius) || !std::isfinite(center.x + center.y + center.z)) return false;
    for (const auto& p : planes_)
      if (p.x * center.x + p.y * center.y + p.z * center.z + p.w < -radius) return false;
    return true;
  }
  void CountCulled(int n = 1) { culled_ += n; }
  int Culled() const { return culled_; }

  void AddMesh(const MeshPtr& mesh, const glm::mat4& model, const Material& material);

  // Dynamic geometry: vertices appended to Vertices() between BeginDynamic and EndDynamic make one draw,
  // sorted with the transparent things by `sortPoint`.
  void BeginDynamic();
  std::vector<render::DynamicVertex>& Vertices() { return pass_.vertices; }
  // corners: lower-left, upper-left, upper-right, lower-right; uv in the same order.
  void AddQuad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color);
  void EndDynamic(const TexturePtr& texture, const glm::vec3& sortPoint);

  // Soft round dot for particles without a texture of their own.
  const TexturePtr& ParticleTexture() const { return particleTexture_; }

 private:
  render::CameraPass& pass_;
  View view_;
  glm::vec4 planes_[6];
  TexturePtr particleTexture_;
  uint32_t dynamicStart_ = 0;
  int culled_ = 0;
};

}  // namespace engine
