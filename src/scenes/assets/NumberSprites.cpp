#include "scenes/assets/NumberSprites.h"

#include "scenes/assets/AssetCache.h"
#include "scenes/assets/SdfCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace assets {
namespace {

using namespace sdf;
using Polyline = std::vector<glm::vec2>;

// Glyph box: x in -0.3 .. 0.3, y in -0.5 .. 0.5. Angles in degrees, counter-clockwise from +x.
Polyline Arc(glm::vec2 centre, glm::vec2 radius, float fromDeg, float toDeg) {
  Polyline points;
  const int steps = std::max(2, int(std::abs(toDeg - fromDeg) / 12.0f));
  for (int i = 0; i <= steps; ++i) {
    const float a = (fromDeg + (toDeg - fromDeg) * float(i) / float(steps)) * std::numbers::pi_v<float> / 180.0f;
    points.push_back(centre + glm::vec2(std::cos(a) * radius.x, std::sin(a) * radius.y));
  }
  return points;
}

Polyline Join(Polyline a, const Polyline& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Polyline> Strokes(int digit) {
  switch (digit) {
    case 0: return {Arc({0, 0}, {0.25f, 0.43f}, 0, 360)};
    case 1: return {{{-0.14f, 0.28f}, {0.04f, 0.45f}, {0.04f, -0.45f}}};
    case 2: return {Join(Arc({0, 0.2f}, {0.23f, 0.24f}, 160, -40), {{-0.25f, -0.45f}, {0.27f, -0.45f}})};
    case 3: return {Arc({-0.01f, 0.23f}, {0.21f, 0.21f}, 150, -90), Arc({-0.01f, -0.2f}, {0.25f, 0.25f}, 90, -150)};
    case 4: return {{{0.13f, -0.45f}, {0.13f, 0.45f}, {-0.27f, -0.15f}, {0.29f, -0.15f}}};
    case 5:
      return {Join({{0.24f, 0.45f}, {-0.18f, 0.45f}, {-0.22f, 0.04f}}, Arc({0.0f, -0.17f}, {0.26f, 0.28f}, 125, -150))};
    case 6:
      return {Arc({0, -0.18f}, {0.25f, 0.27f}, 0, 360), {{0.19f, 0.45f}, {-0.06f, 0.33f}, {-0.2f, 0.13f}, {-0.25f, -0.15f}}};
    case 7: return {{{-0.26f, 0.45f}, {0.26f, 0.45f}, {-0.06f, -0.45f}}};
    case 8: return {Arc({0, 0.24f}, {0.19f, 0.2f}, 0, 360), Arc({0, -0.2f}, {0.24f, 0.25f}, 0, 360)};
    default: {  // 9: the 6 turned half round
      std::vector<Polyline> six = Strokes(6);
      for (Polyline& line : six)
        for (glm::vec2& p : line) p = -p;
      return six;
    }
  }
}

Shape Glyph(int digit, glm::vec2 centre, float scale, float stroke) {
  std::vector<Shape> parts;
  for (const Polyline& line : Strokes(digit))
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
      parts.push_back(Capsule(centre + line[i] * scale, centre + line[i + 1] * scale, stroke));
  return Union(std::move(parts));
}

engine::SpritePtr Paint(int number) {
  SdfCanvas canvas(128, 128);
  const std::string digits = std::to_string(number);
  const bool two = digits.size() > 1;
  const float scale = two ? 0.56f : 0.66f, stroke = two ? 0.052f : 0.06f;
  const float advance = 0.38f * scale / 0.56f * 1.02f;
  std::vector<Shape> glyphs;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    const float x = two ? (i == 0 ? -0.5f : 0.5f) * advance : 0.0f;
    glyphs.push_back(Glyph(digits[i] - '0', {x, 0}, scale, stroke));
  }
  const Shape number_ = Union(std::move(glyphs));
  canvas.Fill(Translate(Grow(number_, 0.05f), {0.012f, -0.018f}), glm::vec4(0, 0, 0, 0.35f), 0.02f);
  canvas.Fill(Grow(number_, 0.042f), glm::vec4(0.05f, 0.06f, 0.12f, 0.92f));
  canvas.Fill(number_, glm::vec4(0.97f, 0.97f, 0.97f, 1));  // a touch under white, like every lit thing
  const std::string name = "Ball Number " + digits;
  return WholeSprite(name, canvas.ToTexture(name));
}

}  // namespace

engine::SpritePtr BallNumberSprite(int number) {
  static KeyedCache<int, engine::Sprite> cache;
  const int n = std::clamp(number, 1, 99);
  return cache.Get(n, [n] { return Paint(n); });
}

}  // namespace assets
