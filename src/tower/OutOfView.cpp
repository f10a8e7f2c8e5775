#include "tower/OutOfView.h"

#include "platform/render/Camera.h"

bool OutOfView(const engine::Camera& camera, const glm::vec3& center, float radius) {
  const glm::mat4 m = camera.ProjectionMatrix() * camera.ViewMatrix();
  auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  // The view volume's planes, inside where a.x + b.y + c.z + d >= 0: w +- x, w +- y, w +- z of the clip space.
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {1.0f, -1.0f}) {
      const glm::vec4 plane = row(3) + side * row(axis);
      const float length = glm::length(glm::vec3(plane));
      if (!(length > 0)) continue;
      if ((glm::dot(glm::vec3(plane), center) + plane.w) / length < -radius) return true;
    }
  return false;
}
