#include "platform/core/MathUtil.h"

#include <cmath>

namespace engine {

glm::quat EulerToQuat(const glm::vec3& d) {
  // Composed in double so the angles read back by QuatToEuler match to the last float digit.
  const glm::dvec3 r = glm::radians(glm::dvec3(d));
  const glm::dquat qx = glm::angleAxis(r.x, glm::dvec3(1, 0, 0));
  const glm::dquat qy = glm::angleAxis(r.y, glm::dvec3(0, 1, 0));
  const glm::dquat qz = glm::angleAxis(r.z, glm::dvec3(0, 0, 1));
  return glm::quat(qy * qx * qz);
}

float WrapDegrees(float degrees) {
  if (!std::isfinite(degrees)) return 0.0f;
  float w = std::fmod(degrees, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;
  return w;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  // R = Ry * Rx * Rz: R12 = -sin(x), R02 = sin(y)cos(x), R22 = cos(y)cos(x), R10 = sin(z)cos(x),
  // R11 = cos(z)cos(x). The elements come straight from the quaternion in double precision, and x is
  // taken with atan2 against cos(x) = |(R02, R22)| rather than with asin, which loses half the digits
  // near +-90 degrees.
  const glm::quat n = SafeNormalize(q);
  const double w = n.w, a = n.x, b = n.y, c = n.z;
  const double r00 = 1 - 2 * (b * b + c * c), r01 = 2 * (a * b - w * c), r02 = 2 * (a * c + w * b);
  const double r10 = 2 * (a * b + w * c), r11 = 1 - 2 * (a * a + c * c), r12 = 2 * (b * c - w * a);
  const double r20 = 2 * (a * c - w * b), r21 = 2 * (b * c + w * a), r22 = 1 - 2 * (a * a + b * b);
  const double sinX = -r12;
  const double x = std::atan2(sinX, std::hypot(r02, r22));
  // Near a pole y and z blur into one turn, y - z at +90 and y + z at -90, which the other elements
  // carry well: R00 + R21 = (1 + sin x) cos(y - z), R01 - R20 = (1 + sin x) sin(y - z), and
  // R00 - R21 = (1 - sin x) cos(y + z), -(R01 + R20) = (1 - sin x) sin(y + z). z comes from its own
  // elements, y from the blurred turn, so the angles always rebuild the rotation. At the pole itself
  // (cos x down to a float rotation's rounding) z's elements are noise: all of the turn goes to y.
  const double z = std::hypot(r10, r11) > 1e-6 ? std::atan2(r10, r11) : 0.0;
  double y;
  if (std::abs(sinX) < 0.5) y = std::atan2(r02, r22);
  else if (sinX > 0) y = std::atan2(r01 - r20, r00 + r21) + z;
  else y = std::atan2(-(r01 + r20), r00 - r21) - z;
  constexpr double kDegrees = 180.0 / 3.14159265358979323846;
  return {WrapDegrees(float(x * kDegrees)), WrapDegrees(float(y * kDegrees)), WrapDegrees(float(z * kDegrees))};
}

glm::quat SafeNormalize(const glm::quat& q) {
  const float len = glm::length(q);
  if (!(len > 1e-12f) || !std::isfinite(len)) return glm::quat(1, 0, 0, 0);
  return q / len;
}

}  // namespace engine
