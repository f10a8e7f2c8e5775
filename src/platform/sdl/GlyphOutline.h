#pragma once
// The rim drawn round a label's glyphs so it reads over any background: the glyph coverage grown by a
// radius, with a soft (anti-aliased) outer edge. Pure CPU work on one alpha channel.
#include <cstdint>
#include <vector>

namespace engine {

struct AlphaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> alpha;  // width * height, top row first
};

// `glyphs` grown by `radius` pixels on every side (the result is 2 * radius wider and taller, the glyphs
// sitting at (radius, radius)): full up to `radius` from the nearest mostly covered glyph pixel, fading
// out over the next pixel, and never below the glyphs' own coverage. radius <= 0: the glyphs as they are.
AlphaImage GrowCoverage(const AlphaImage& glyphs, int radius);

}  // namespace engine
