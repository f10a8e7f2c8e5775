#include "platform/sdl/GlyphOutline.h"

#include <algorithm>
#include <cmath>

namespace engine {

AlphaImage GrowCoverage(const AlphaImage& glyphs, int radius) {
  radius = std::max(radius, 0);
  AlphaImage out;
  out.width = glyphs.width + 2 * radius;
  out.height = glyphs.height + 2 * radius;
  out.alpha.assign(std::size_t(out.width) * std::size_t(out.height), 0);
  if (glyphs.width <= 0 || glyphs.height <= 0) return out;

  // Weight of a source pixel at offset (dx, dy): 1 within the radius, fading to 0 one pixel further.
  const int reach = radius + 1;
  const int side = 2 * reach + 1;
  std::vector<float> weight(std::size_t(side) * std::size_t(side));
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx)
      weight[std::size_t(dy + reach) * side + std::size_t(dx + reach)] =
          std::clamp(float(radius) + 0.5f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);

  auto at = [&](int x, int y) -> int {
    if (x < 0 || y < 0 || x >= glyphs.width || y >= glyphs.height) return 0;
    return glyphs.alpha[std::size_t(y) * glyphs.width + std::size_t(x)];
  };
  for (int y = 0; y < glyphs.height; ++y) {
    for (int x = 0; x < glyphs.width; ++x) {
      const int a = at(x, y);
      if (a == 0) continue;
      uint8_t& own = out.alpha[std::size_t(y + radius) * out.width + std::size_t(x + radius)];
      own = std::max(own, uint8_t(a));
      // A fully covered pixel with fully covered neighbours adds nothing: any point it would reach is
      // reached at least as strongly from the full pixel on the glyph's edge between them.
      if (a == 255 && at(x - 1, y) == 255 && at(x + 1, y) == 255 && at(x, y - 1) == 255 && at(x, y + 1) == 255)
        continue;
      for (int dy = -reach; dy <= reach; ++dy) {
        const int oy = y + radius + dy;
        if (oy < 0 || oy >= out.height) continue;
        for (int dx = -reach; dx <= reach; ++dx) {
          const int ox = x + radius + dx;
          if (ox < 0 || ox >= out.width) continue;
          const float w = weight[std::size_t(dy + reach) * side + std::size_t(dx + reach)];
          if (w <= 0.0f) continue;
          uint8_t& o = out.alpha[std::size_t(oy) * out.width + std::size_t(ox)];
          o = std::max(o, uint8_t(std::lround(float(a) * w)));
        }
      }
    }
  }
  return out;
}

}  // namespace engine
