#pragma once
// Tower pieces: the 11.25 degree ring part and its collider, the centre pole, the last platform, the funnels.
//
// Every piece is built about the y axis with its pivot on that axis, so turning a part about y by
// 11.25 * j degrees puts it in its place in the ring. Heights start at y = 0 (the underside) and go up.
#include "platform/core/Mesh.h"

#include <compare>

namespace assets {

inline constexpr int kRingPartsPerRing = 32;
inline constexpr float kRingPartDegrees = 360.0f / kRingPartsPerRing;  // 11.25

// Cross-section of a ring. The defaults suit the tower's camera (the whole ring stays in a portrait view) and
// the ball's drop line at radius 1.082; the top at 0.26 sits just under the splash marks laid at 0.268.
struct RingShape {
  float innerRadius = 0.45f;
  float outerRadius = 1.45f;
  float thickness = 0.26f;  // underside at y = 0, top at y = thickness
  auto operator<=>(const RingShape&) const = default;
};

// One part: the annular sector of headings 0 .. 11.25 degrees (from +z towards +x), pivot at the ring centre,
// reaching a hair (0.02 degrees) further at both ends so neighbours overlap and no crack shows between them.
// A part turned about y by a heading h covers headings h .. h + 11.25. Sizes are clamped to workable values
// (inner radius >= 0, outer > inner, thickness > 0) with a warning.
engine::MeshPtr RingPartMesh(const RingShape& shape = {});
// The part's convex collider: its eight corner points (inner and outer edge, both ends, underside and top),
// faced as a closed hexahedron. Neighbouring parts' colliders share their end faces and never overlap.
engine::MeshPtr RingPartColliderMesh(const RingShape& shape = {});

// The solid disc under the lowest row: radius outerRadius, same thickness as the parts. Convex, so it also
// serves as the platform's convex collider.
engine::MeshPtr LastPlatformMesh(const RingShape& shape = {});

// The column through the middle of the rings: a capped cylinder from y = 0 up to `height`.
engine::MeshPtr CenterPoleMesh(float radius = 0.42f, float height = 1.0f);

// A funnel: thick-walled cone frustum, open at both ends, wide end up. Bottom opening at y = 0.
struct FunnelShape {
  float topRadius = 0.5f;
  float bottomRadius = 0.14f;
  float height = 0.45f;
  float wall = 0.03f;
  auto operator<=>(const FunnelShape&) const = default;
};
engine::MeshPtr FunnelMesh(const FunnelShape& shape = {});

}  // namespace assets
