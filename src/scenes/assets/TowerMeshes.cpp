#include "scenes/assets/TowerMeshes.h"

#include "platform/core/Log.h"
#include "scenes/assets/AssetCache.h"
#include "scenes/assets/Lathe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace assets {
namespace {

constexpr float kMinSize = 0.001f;
constexpr int kPartArcSegments = 4;  // 128 around the whole ring: round enough at the outer edge
// Each part reaches this far past both of its ends into its neighbours (0.5 thousandths of a unit at the
// outer edge). Every part is turned by its own matrix, so the shared edges of two neighbours never land
// on exactly the same points: without the overlap, pixels fall between them and twinkle.
constexpr float kSeamOverlapDegrees = 0.02f;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

RingShape Sanitised(const RingShape& in) {
  const RingShape defaults;
  RingShape s;
  s.innerRadius = std::max(0.0f, Finite(in.innerRadius, defaults.innerRadius));
  s.outerRadius = std::max(s.innerRadius + kMinSize, Finite(in.outerRadius, defaults.outerRadius));
  s.thickness = std::max(kMinSize, Finite(in.thickness, defaults.thickness));
  if (s != in) {
    LOG_WARN("Ring shape ({}, {}, {}) is not usable; using ({}, {}, {})", in.innerRadius, in.outerRadius,
             in.thickness, s.innerRadius, s.outerRadius, s.thickness);
  }
  return s;
}

engine::MeshPtr MakeRingPart(const RingShape& s) {
  MeshBuilder b("RingPart");
  const float ri = s.innerRadius, ro = s.outerRadius, t = s.thickness;
  // Underside outwards, outer face up, top inwards, inner face down: counter-clockwise in (radius, height).
  const std::vector<glm::vec2> profile = ri > 0.0f
                                             ? std::vector<glm::vec2>{{ri, 0}, {ro, 0}, {ro, t}, {ri, t}, {ri, 0}}
                                             : std::vector<glm::vec2>{{0, 0}, {ro, 0}, {ro, t}, {0, t}};
  const float start = -kSeamOverlapDegrees, sweep = kRingPartDegrees + 2.0f * kSeamOverlapDegrees;
  const float end = start + sweep * 1.0f;  // as the lathe computes its last heading, so the corners match
  AddLathe(b, profile, {start, sweep, kPartArcSegments});

  // End faces: the start end faces back along the heading (-tangent), the far end forwards.
  for (const float heading : {start, end}) {
    const glm::vec3 dir = HeadingDirection(heading);
    const glm::vec3 tangent(dir.z, 0.0f, -dir.x);  // direction of growing heading
    const glm::vec3 normal = heading == start ? -tangent : tangent;
    const glm::vec3 corners[4] = {dir * ri, dir * ro, dir * ro + glm::vec3(0, t, 0), dir * ri + glm::vec3(0, t, 0)};
    const float u0 = ri / ro;
    const glm::vec2 uvs[4] = {{u0, 0}, {1, 0}, {1, 1}, {u0, 1}};
    b.AddFlatQuad(corners, normal, uvs);
  }
  return b.Build();
}

engine::MeshPtr MakeRingPartCollider(const RingShape& s) {
  engine::Mesh m;
  m.name = "RingPartCollider";
  const glm::vec3 d0 = HeadingDirection(0.0f), d1 = HeadingDirection(kRingPartDegrees);
  const glm::vec3 up(0, s.thickness, 0);
  // 0..3 underside: inner start, outer start, outer end, inner end; 4..7 the same on top.
  const glm::vec3 bottom[4] = {d0 * s.innerRadius, d0 * s.outerRadius, d1 * s.outerRadius, d1 * s.innerRadius};
  for (const auto& p : bottom) m.positions.push_back(p);
  for (const auto& p : bottom) m.positions.push_back(p + up);
  const glm::vec3 centre = (bottom[0] + bottom[1] + bottom[2] + bottom[3]) * 0.25f + up * 0.5f;
  const uint32_t faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  for (const auto& f : faces) {
    for (const auto& tri : {std::array<uint32_t, 3>{f[0], f[1], f[2]}, std::array<uint32_t, 3>{f[0], f[2], f[3]}}) {
      uint32_t a = tri[0], bb = tri[1], c = tri[2];
      const glm::vec3 n = glm::cross(m.positions[bb] - m.positions[a], m.positions[c] - m.positions[a]);
      if (glm::length(n) <= 1e-12f) continue;  // inner edge of a full sector (inner radius 0)
      if (glm::dot(n, m.positions[a] - centre) < 0.0f) std::swap(bb, c);
      m.indices.insert(m.indices.end(), {a, bb, c});
    }
  }
  m.RecalculateNormals();
  return std::make_shared<const engine::Mesh>(std::move(m));
}

}  // namespace

engine::MeshPtr RingPartMesh(const RingShape& shape) {
  static KeyedCache<RingShape, engine::Mesh> cache;
  const RingShape s = Sanitised(shape);
  return cache.Get(s, [&] { return MakeRingPart(s); });
}

engine::MeshPtr RingPartColliderMesh(const RingShape& shape) {
  static KeyedCache<RingShape, engine::Mesh> cache;
  const RingShape s = Sanitised(shape);
  return cache.Get(s, [&] { return MakeRingPartCollider(s); });
}

engine::MeshPtr LastPlatformMesh(const RingShape& shape) {
  static KeyedCache<RingShape, engine::Mesh> cache;
  const RingShape s = Sanitised(shape);
  return cache.Get(s, [&] {
    MeshBuilder b("LastPlatform");
    const float r = s.outerRadius, t = s.thickness;
    AddLathe(b, {{0, 0}, {r, 0}, {r, t}, {0, t}}, {0.0f, 360.0f, 96});
    return b.Build();
  });
}

engine::MeshPtr CenterPoleMesh(float radius, float height) {
  static KeyedCache<std::pair<float, float>, engine::Mesh> cache;
  const float r = std::max(kMinSize, Finite(radius, 0.42f));
  const float h = std::max(kMinSize, Finite(height, 1.0f));
  if (r != radius || h != height) {
    LOG_WARN("Centre pole size ({}, {}) is not usable; using ({}, {})", radius, height, r, h);
  }
  return cache.Get({r, h}, [&] {
    MeshBuilder b("CenterPole");
    AddLathe(b, {{0, 0}, {r, 0}, {r, h}, {0, h}}, {0.0f, 360.0f, 48});
    return b.Build();
  });
}

engine::MeshPtr FunnelMesh(const FunnelShape& shape) {
  static KeyedCache<FunnelShape, engine::Mesh> cache;
  const FunnelShape defaults;
  FunnelShape s;
  s.wall = std::max(kMinSize, Finite(shape.wall, defaults.wall));
  s.bottomRadius = std::max(s.wall + kMinSize, Finite(shape.bottomRadius, defaults.bottomRadius));
  s.topRadius = std::max(s.wall + kMinSize, Finite(shape.topRadius, defaults.topRadius));
  s.height = std::max(kMinSize, Finite(shape.height, defaults.height));
  if (s != shape) LOG_WARN("Funnel shape is not usable; using clamped sizes");
  return cache.Get(s, [&] {
    MeshBuilder b("Funnel");
    const float rt = s.topRadius, rb = s.bottomRadius, h = s.height, w = s.wall;
    // Outer wall up, top rim inwards, inner wall down, bottom rim outwards.
    AddLathe(b, {{rb, 0}, {rt, h}, {rt - w, h}, {rb - w, 0}, {rb, 0}}, {0.0f, 360.0f, 48});
    return b.Build();
  });
}

}  // namespace assets
