#include "scenes/assets/Icosphere.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <utility>

namespace assets {
namespace {

Icosphere Icosahedron() {
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  Icosphere s;
  const glm::vec3 v[12] = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                           {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (const auto& p : v) s.directions.push_back(glm::normalize(p));
  s.indices = {0, 11, 5, 0, 5,  1, 0, 1, 7, 0, 7,  10, 0, 10, 11, 1, 5, 9, 5, 11, 4,  11, 10, 2, 10, 7, 6, 7, 1, 8,
               3, 9,  4, 3, 4,  2, 3, 2, 6, 3, 6,  8,  3, 8,  9,  4, 9, 5, 2, 4,  11, 6,  2,  10, 8,  6, 7, 9, 8, 1};
  // Face every triangle away from the centre whatever order the table lists it in.
  for (std::size_t i = 0; i < s.indices.size(); i += 3) {
    const glm::vec3 a = s.directions[s.indices[i]], b = s.directions[s.indices[i + 1]],
                    c = s.directions[s.indices[i + 2]];
    if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f) std::swap(s.indices[i + 1], s.indices[i + 2]);
  }
  return s;
}

Icosphere Subdivide(const Icosphere& in) {
  Icosphere out;
  out.directions = in.directions;
  out.directions.reserve(in.directions.size() + in.indices.size() / 2);
  out.indices.reserve(in.indices.size() * 4);
  // Each edge's midpoint, listed under its lower corner: an icosphere corner has at most six edges.
  constexpr int kMaxEdges = 6;
  struct Edges {
    uint32_t other[kMaxEdges];
    uint32_t midpoint[kMaxEdges];
    int count = 0;
  };
  std::vector<Edges> edges(in.directions.size());
  auto midpoint = [&](uint32_t a, uint32_t b) {
    const auto [low, high] = std::minmax(a, b);
    Edges& e = edges[low];
    for (int k = 0; k < e.count; ++k) {
      if (e.other[k] == high) return e.midpoint[k];
    }
    out.directions.push_back(glm::normalize(in.directions[a] + in.directions[b]));
    const auto index = static_cast<uint32_t>(out.directions.size() - 1);
    if (e.count < kMaxEdges) {
      e.other[e.count] = high;
      e.midpoint[e.count] = index;
      ++e.count;
    }
    return index;
  };
  for (std::size_t i = 0; i < in.indices.size(); i += 3) {
    const uint32_t a = in.indices[i], b = in.indices[i + 1], c = in.indices[i + 2];
    const uint32_t ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
    out.indices.insert(out.indices.end(), {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca});
  }
  return out;
}

}  // namespace

const Icosphere& UnitIcosphere(int subdivisions) {
  static std::mutex mutex;
  static std::array<std::unique_ptr<Icosphere>, 7> levels;
  const int n = std::clamp(subdivisions, 0, 6);
  std::lock_guard lock(mutex);
  if (!levels[0]) levels[0] = std::make_unique<Icosphere>(Icosahedron());
  for (int i = 1; i <= n; ++i) {
    if (!levels[i]) levels[i] = std::make_unique<Icosphere>(Subdivide(*levels[i - 1]));
  }
  return *levels[n];
}

std::vector<glm::vec3> IcosahedronFaceDirections() {
  const Icosphere& ico = UnitIcosphere(0);
  std::vector<glm::vec3> out;
  for (std::size_t i = 0; i < ico.indices.size(); i += 3) {
    out.push_back(glm::normalize(ico.directions[ico.indices[i]] + ico.directions[ico.indices[i + 1]] +
                                 ico.directions[ico.indices[i + 2]]));
  }
  return out;
}

std::vector<glm::vec3> SpiralDirections(int count) {
  std::vector<glm::vec3> out;
  const float golden = std::numbers::pi_v<float> * (3.0f - std::sqrt(5.0f));
  for (int i = 0; i < count; ++i) {
    const float y = 1.0f - 2.0f * (float(i) + 0.5f) / float(count);
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float a = golden * float(i);
    out.emplace_back(r * std::cos(a), y, r * std::sin(a));
  }
  return out;
}

}  // namespace assets
