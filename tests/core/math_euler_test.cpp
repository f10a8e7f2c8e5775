#include "platform/core/MathUtil.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Angle difference in degrees, across the wrap at 360.
float AngleGap(float a, float b) {
  const float d = std::fmod(std::abs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

// Angles set near and at the poles of x (where y and z turn about nearly the same axis) read back as
// set, and always rebuild the same rotation.
TEST(EulerAngles, ReadBackExactlyNearAndAtThePoles) {
  const glm::vec3 cases[] = {
      {89.2f, 30, 20},   {89.5f, 30, 20},  {89.9f, 200, 45}, {89.99f, 10, 300}, {90.0f, 30, 0},
      {89.7f, 30, 20},   {-89.2f, 30, 20}, {-89.9f, 120, 75}, {270.5f, 15, 5},  {-90.0f, 60, 0},
      {45, 100, 250},    {0, 0, 0},        {-30, -45, 370},
  };
  Runtime rt;
  Transform& t = rt.CreateObject("t")->GetTransform();
  for (const glm::vec3& set : cases) {
    SCOPED_TRACE(testing::Message() << "set " << set.x << ", " << set.y << ", " << set.z);
    t.SetEulerAngles(set);
    const glm::vec3 got = t.EulerAngles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(got[i], 0.0f);
      EXPECT_LT(got[i], 360.0f);
    }
    // x read back as set (wrapped), y and z as set as long as they are distinguishable at all.
    const bool atPole = std::abs(std::abs(std::fmod(set.x + 360.0f, 360.0f) - 180.0f) - 90.0f) < 0.005f;
    EXPECT_LT(AngleGap(got.x, set.x), 0.002f);
    if (atPole) {
      EXPECT_EQ(got.z, 0.0f) << "at the pole the whole turn is y";
      EXPECT_LT(AngleGap(got.y, set.y), 0.01f);
    } else if (std::abs(std::cos(glm::radians(set.x))) > 0.0015f) {
      EXPECT_LT(AngleGap(got.y, set.y), 0.01f);
      EXPECT_LT(AngleGap(got.z, set.z), 0.01f);
    }
    const glm::quat rebuilt = EulerToQuat(got);
    EXPECT_GT(std::abs(glm::dot(rebuilt, t.Rotation())), 1.0f - 1e-6f);
  }
}

}  // namespace
