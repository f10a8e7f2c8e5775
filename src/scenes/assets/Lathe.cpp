#include "scenes/assets/Lathe.h"

#include <algorithm>
#include <cmath>

namespace assets {

glm::vec3 HeadingDirection(float degrees) {
  const float r = glm::radians(degrees);
  return {std::sin(r), 0.0f, std::cos(r)};
}

void AddLathe(MeshBuilder& builder, const std::vector<glm::vec2>& profile, const LatheSweep& sweep) {
  if (profile.size() < 2) return;
  const int segments = std::max(sweep.segments, 1);
  float maxRadius = 0.0f, totalLength = 0.0f;
  for (std::size_t k = 0; k < profile.size(); ++k) {
    maxRadius = std::max(maxRadius, profile[k].x);
    if (k + 1 < profile.size()) totalLength += glm::length(profile[k + 1] - profile[k]);
  }
  if (maxRadius <= 0.0f || totalLength <= 0.0f) return;

  float along = 0.0f;
  for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
    const glm::vec2 a = profile[k], b = profile[k + 1];
    const glm::vec2 d = b - a;
    const float len = glm::length(d);
    if (len <= 0.0f) continue;
    const glm::vec2 n2 = glm::vec2(d.y, -d.x) / len;  // right of travel: outside
    const bool flat = std::abs(n2.y) > 0.99f;
    const float v0 = along / totalLength, v1 = (along + len) / totalLength;
    along += len;

    const uint32_t first = builder.VertexCount();
    for (int i = 0; i <= segments; ++i) {
      const float u = float(i) / float(segments);
      const glm::vec3 dir = HeadingDirection(sweep.startDegrees + sweep.sweepDegrees * u);
      const glm::vec3 normal = glm::normalize(glm::vec3(n2.x * dir.x, n2.y, n2.x * dir.z));
      for (const auto& [point, v] : {std::pair{a, v0}, std::pair{b, v1}}) {
        const glm::vec3 pos(point.x * dir.x, point.y, point.x * dir.z);
        const glm::vec2 uv = flat ? glm::vec2(pos.x, pos.z) / (2.0f * maxRadius) + 0.5f : glm::vec2(u, v);
        builder.AddVertex(pos, normal, uv);
      }
    }
    for (int i = 0; i < segments; ++i) {
      const uint32_t a0 = first + 2 * i, b0 = a0 + 1, a1 = a0 + 2, b1 = a0 + 3;
      builder.AddQuad(a0, a1, b1, b0);
    }
  }
}

}  // namespace assets
