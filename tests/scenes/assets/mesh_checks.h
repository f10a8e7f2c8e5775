#pragma once
// Shared checks for the procedural meshes: index sanity, winding against normals, closed surfaces, volume.
#include "platform/core/Mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace assets_test {

inline glm::vec3 FaceCross(const engine::Mesh& m, std::size_t tri) {
  const glm::vec3 a = m.positions[m.indices[tri]], b = m.positions[m.indices[tri + 1]],
                  c = m.positions[m.indices[tri + 2]];
  return glm::cross(b - a, c - a);
}

// Indices in range, one normal and uv per position, unit normals, and every triangle wound so that
// cross(b - a, c - a) points the way its vertices' normals do.
inline void ExpectWellFormed(const engine::Mesh& m) {
  SCOPED_TRACE(m.name);
  ASSERT_FALSE(m.positions.empty());
  ASSERT_FALSE(m.indices.empty());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  ASSERT_EQ(m.normals.size(), m.positions.size());
  ASSERT_EQ(m.uvs.size(), m.positions.size());
  for (uint32_t i : m.indices) ASSERT_LT(i, m.positions.size());
  for (const auto& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
  int against = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3 n = m.normals[m.indices[t]] + m.normals[m.indices[t + 1]] + m.normals[m.indices[t + 2]];
    if (glm::dot(FaceCross(m, t), n) <= 0.0f) ++against;
  }
  EXPECT_EQ(against, 0) << "triangles wound against their normals";
}

// Every edge, matched by position, is used once in each direction: a closed, consistently wound surface.
inline void ExpectClosed(const engine::Mesh& m) {
  SCOPED_TRACE(m.name);
  auto key = [](const glm::vec3& p) {
    auto q = [](float v) { return static_cast<long>(std::lround(v * 1e5f)); };
    return std::tuple{q(p.x), q(p.y), q(p.z)};
  };
  using Key = std::tuple<long, long, long>;
  std::map<std::pair<Key, Key>, int> edges;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    for (int k = 0; k < 3; ++k) {
      const Key a = key(m.positions[m.indices[t + k]]), b = key(m.positions[m.indices[t + (k + 1) % 3]]);
      if (a != b) ++edges[{a, b}];
    }
  }
  int unmatched = 0;
  for (const auto& [edge, count] : edges) {
    const auto reverse = edges.find({edge.second, edge.first});
    if (count != 1 || reverse == edges.end() || reverse->second != 1) ++unmatched;
  }
  EXPECT_EQ(unmatched, 0) << "open or inconsistently wound edges";
}

// Signed volume: positive when the closed surface faces outwards.
inline float SignedVolume(const engine::Mesh& m) {
  double v = 0.0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                    c = m.positions[m.indices[t + 2]];
    v += glm::dot(a, glm::cross(b, c));
  }
  return static_cast<float>(v / 6.0);
}

}  // namespace assets_test
