#pragma once
// Surfaces of revolution about the y axis: poles, discs, funnels, coins and ring sectors share this.
#include "scenes/assets/MeshBuilder.h"

#include <vector>

namespace assets {

// A heading of `degrees` about the y axis points along (sin, 0, cos): the direction a y rotation of that many
// degrees turns +z to.
glm::vec3 HeadingDirection(float degrees);

struct LatheSweep {
  float startDegrees = 0.0f;
  float sweepDegrees = 360.0f;
  int segments = 48;
};

// Revolves `profile`, points (radius, height), about the y axis. Walk the profile counter-clockwise in the
// (radius, height) plane, so the outside lies to the right of travel. Every profile segment gets its own ring
// of vertices: hard edges between segments, smooth shading around the axis. Flat (horizontal) segments get
// planar uvs, the others (around, along).
void AddLathe(MeshBuilder& builder, const std::vector<glm::vec2>& profile, const LatheSweep& sweep);

}  // namespace assets
