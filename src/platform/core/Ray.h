#pragma once
// A half-line in world space: cameras make them from screen points, physics casts them.
#include "platform/core/MathUtil.h"

namespace engine {

struct Ray {
  glm::vec3 origin{0};
  glm::vec3 direction{0, 0, 1};  // unit length
  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
