#pragma once
// Component-wise closeness checks for GLM vectors in tests.
#include "platform/core/MathUtil.h"

#include <gtest/gtest.h>

namespace testsupport {

inline void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace testsupport
