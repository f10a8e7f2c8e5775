#include "platform/core/MathUtil.h"

#include <cmath>

namespace engine {

glm::quat EulerToQuat(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

float WrapDegrees(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  float w = std::fmod(degrees, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz: R[1][2] (row 1, column 2) = -sin(x).
  const glm::mat3 m = glm::mat3_cast(SafeNormalize(q));  // column-major: m[col][row]
  const float r12 = m[2][1];
  const float sx = glm::clamp(-r12, -1.0f, 1.0f);
  float x = std::asin(sx), y, z;
  if (std::abs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);  // R02, R22
    z = std::atan2(m[0][1], m[1][1]);  // R10, R11
  } else {
    z = 0.0f;
    y = std::atan2(-m[0][2], m[0][0]);  // -R20, R00
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat SafeNormalize(const glm::quat& q) {
  const float len = glm::length(q);
  if (!(len > 1e-12f) || !std::isfinite(len)) return glm::quat(1, 0, 0, 0);
  return q / len;
}

}  // namespace engine
