#pragma once
// Unit icosphere (subdivided icosahedron) and direction sets taken from it, for the ball models.
#include "platform/core/MathUtil.h"

#include <cstdint>
#include <vector>

namespace assets {

struct Icosphere {
  std::vector<glm::vec3> directions;  // unit length
  std::vector<uint32_t> indices;      // wound so cross(b - a, c - a) points away from the centre
};

// 10 * 4^n + 2 vertices; n is clamped to 0..6.
const Icosphere& UnitIcosphere(int subdivisions);

// The 20 face centres of the icosahedron (the corners of a dodecahedron), unit length.
std::vector<glm::vec3> IcosahedronFaceDirections();
// `count` directions spread evenly over the sphere (golden-angle spiral).
std::vector<glm::vec3> SpiralDirections(int count);

}  // namespace assets
