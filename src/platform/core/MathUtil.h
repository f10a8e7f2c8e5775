#pragma once
// The game's frame: y up, +z forward, left-handed. Euler angles are degrees applied z first, then x, then y.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

glm::quat EulerToQuat(const glm::vec3& degrees);
// Angles in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& q);
// Wraps an angle in degrees to [0, 360).
float WrapDegrees(float degrees);
glm::quat SafeNormalize(const glm::quat& q);

}  // namespace engine
