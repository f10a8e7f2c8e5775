#include "platform/sdl/GlyphOutline.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kFar = 1e20f;

// Squared distance to the nearest sample along one line, each sample's own value added (the lower
// envelope of parabolas: exact, linear time). f: in; d: out; v, z: scratch of n and n + 1.
void DistanceAlongLine(const float* f, int n, float* d, int* v, float* z) {
  int k = 0;
  v[0] = 0;
  z[0] = -kFar;
  z[1] = kFar;
  auto meet = [&](int q, int p) { return ((f[q] + float(q) * q) - (f[p] + float(p) * p)) / float(2 * q - 2 * p); };
  for (int q = 1; q < n; ++q) {
    float s = meet(q, v[k]);
    while (k > 0 && s <= z[k]) s = meet(q, v[--k]);
    v[++k] = q;
    z[k] = s;
    z[k + 1] = kFar;
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[k + 1] < float(q)) ++k;
    d[q] = float(q - v[k]) * float(q - v[k]) + f[v[k]];
  }
}

}  // namespace

AlphaImage GrowCoverage(const AlphaImage& glyphs, int radius) {
  radius = std::max(radius, 0);
  AlphaImage out;
  out.width = glyphs.width + 2 * radius;
  out.height = glyphs.height + 2 * radius;
  const int w = out.width, h = out.height;
  out.alpha.assign(std::size_t(w) * std::size_t(h), 0);
  if (glyphs.width <= 0 || glyphs.height <= 0) return out;
  for (int y = 0; y < glyphs.height; ++y)
    std::copy_n(&glyphs.alpha[std::size_t(y) * glyphs.width], glyphs.width,
                &out.alpha[std::size_t(y + radius) * w + std::size_t(radius)]);
  if (radius == 0) return out;

  // Squared distance from every pixel to the nearest mostly covered glyph pixel: columns, then rows.
  std::vector<float> dist(std::size_t(w) * std::size_t(h));
  for (std::size_t i = 0; i < dist.size(); ++i) dist[i] = out.alpha[i] >= 128 ? 0.0f : kFar;
  const int longest = std::max(w, h);
  std::vector<float> line(longest), result(longest), z(longest + 1);
  std::vector<int> v(longest);
  // A line with no glyph pixel on it stays far everywhere (kFar plus any square below 2^32 is kFar in a
  // float), so it is left as it is: the margins and the gaps between words cost nothing.
  for (int x = 0; x < w; ++x) {
    bool any = false;
    for (int y = 0; y < h; ++y) any |= (line[y] = dist[std::size_t(y) * w + x]) == 0.0f;
    if (!any) continue;
    DistanceAlongLine(line.data(), h, result.data(), v.data(), z.data());
    for (int y = 0; y < h; ++y) dist[std::size_t(y) * w + x] = result[y];
  }
  for (int y = 0; y < h; ++y) {
    float* row = &dist[std::size_t(y) * w];
    if (std::all_of(row, row + w, [](float d) { return d >= kFar; })) continue;
    DistanceAlongLine(row, w, result.data(), v.data(), z.data());
    std::copy_n(result.data(), w, row);
  }
  // Full within the radius, fading out over the next pixel; never less than the glyph's own coverage.
  for (std::size_t i = 0; i < dist.size(); ++i) {
    const float cover = std::clamp(float(radius) + 0.5f - std::sqrt(dist[i]), 0.0f, 1.0f);
    out.alpha[i] = std::max(out.alpha[i], uint8_t(std::lround(cover * 255.0f)));
  }
  return out;
}

}  // namespace engine
