#pragma once
// The one place where the game's frame (left-handed, y up, +z forward) meets GL's (right-handed, the
// camera looking down -z). The view matrix mirrors z; the picture on screen is the same, so triangles
// wound clockwise in the game are clockwise on screen too (GL front face: clockwise).
#include "platform/core/MathUtil.h"

namespace engine::clip_space {

// Camera pose (position, rotation; scale ignored) -> GL view matrix.
glm::mat4 ViewMatrix(const glm::vec3& cameraPosition, const glm::quat& cameraRotation);
// Vertical field of view in degrees; GL clip space with depth in [-1, 1].
glm::mat4 Projection(float fieldOfViewDegrees, float aspect, float nearPlane, float farPlane);

}  // namespace engine::clip_space
