#include "platform/ui/UIRect.h"

#include <algorithm>

namespace engine {

UIRect UIQuad::Bounds() const {
  glm::vec2 lo = corners[0], hi = corners[0];
  for (const auto& c : corners) {
    lo = glm::min(lo, c);
    hi = glm::max(hi, c);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool UIQuad::Contains(const glm::vec2& p) const {
  // Inside a convex quad: on the same side of all four edges (edges count as inside).
  bool anyPositive = false, anyNegative = false;
  float area = 0;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = corners[i], b = corners[(i + 1) % 4];
    const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    anyPositive |= cross > 0;
    anyNegative |= cross < 0;
    area += a.x * b.y - b.x * a.y;
  }
  if (!(area != 0)) return false;  // flattened (or NaN) quads hold nothing
  return !(anyPositive && anyNegative);
}

}  // namespace engine
