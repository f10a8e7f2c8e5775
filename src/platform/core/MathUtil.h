#pragma once
// The game's frame: y up, +z forward, left-handed. Euler angles are degrees applied z first, then x, then y.
#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace engine {

glm::quat EulerToQuat(const glm::vec3& degrees);
// Angles in [0, 360).
glm::vec3 QuatToEuler(const glm::quat& q);
// Wraps an angle in degrees to [0, 360).
float WrapDegrees(float degrees);
glm::quat SafeNormalize(const glm::quat& q);
// No NaN and no infinity in any component: what the physics and the transforms accept.
inline bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace engine
