/*
 * Fixes the results of engine::FloatToInt32, engine::DoubleToInt32 and engine::Pow2Float at the
 * edges of their ranges. The conversions cut toward zero, give 0 for NaN, the 32-bit maximum for
 * finite values that are too large, and the minimum for values that are too small and for both
 * infinities. A few results are checked by static_assert, so a break there stops the build; the
 * rest run as tables of input and expected output.
 */
#include "platform/core/FloatToInt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr float kInfF = std::numeric_limits<float>::infinity();
constexpr double kInfD = std::numeric_limits<double>::infinity();

// The rule is usable at compile time.
static_assert(engine::FloatToInt32(kInfF) == kMin);
static_assert(engine::DoubleToInt32(-2.9) == -2);
static_assert(engine::Pow2Float(10) == 1024.0f);

struct FloatCase {
  float in;
  std::int32_t out;
};

TEST(FloatToIntTest, FloatFollowsTheConversionRule) {
  const FloatCase cases[] = {
      {0.0f, 0},
      {-0.0f, 0},
      {2.9f, 2},
      {-2.9f, -2},
      {0.999f, 0},
      {2147483520.0f, 2147483520},  // largest float below 2^31
      {2147483648.0f, kMax},
      {3.0e38f, kMax},
      {std::numeric_limits<float>::max(), kMax},
      {kInfF, kMin},  // +infinity goes to the minimum, not the maximum
      {-2147483648.0f, kMin},
      {-2147483904.0f, kMin},  // next float below -2^31
      {-kInfF, kMin},
      {std::numeric_limits<float>::quiet_NaN(), 0},
      {-std::numeric_limits<float>::quiet_NaN(), 0},
      {std::numeric_limits<float>::denorm_min(), 0},
  };
  // The input is printed because all rows fail on this same source line.
  for (const auto& c : cases) EXPECT_EQ(engine::FloatToInt32(c.in), c.out) << "input " << c.in;
}

struct DoubleCase {
  double in;
  std::int32_t out;
};

TEST(FloatToIntTest, DoubleFollowsTheConversionRule) {
  // A double still holds a fraction at this size, which a float cannot, so 2147483647.9 can be
  // tested here: it is cut to the maximum, not clamped to it.
  const DoubleCase cases[] = {
      {0.0, 0},
      {123.999, 123},
      {-123.999, -123},
      {2147483647.0, kMax},
      {2147483647.9, kMax},
      {2147483648.0, kMax},
      {1e300, kMax},
      {kInfD, kMin},
      {-2147483648.0, kMin},
      {-2147483648.9, kMin},  // truncates to the minimum
      {-2147483649.0, kMin},
      {-1e300, kMin},
      {-kInfD, kMin},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::DoubleToInt32(c.in), c.out) << "input " << c.in;
}

TEST(FloatToIntTest, Pow2FloatIsExactAndOverflowsToInfinityFrom128) {
  // 2^-149 is the smallest subnormal float and 2^127 the largest finite power of two, so every
  // exponent in between has an exact float to compare with.
  for (std::int64_t n = -149; n <= 127; ++n) {
    EXPECT_EQ(engine::Pow2Float(n), std::ldexp(1.0f, static_cast<int>(n))) << "n=" << n;
  }
  EXPECT_EQ(engine::Pow2Float(127), 1.7014118346046923e38f);
  EXPECT_EQ(engine::Pow2Float(128), kInfF);
  // Cut to 32 bits this exponent would read as -1 and give 0.5, and the 64-bit minimum below would
  // read as 0 and give 1.
  EXPECT_EQ(engine::Pow2Float(std::numeric_limits<std::int64_t>::max()), kInfF);
  EXPECT_EQ(engine::Pow2Float(-150), 0.0f);  // halfway to zero, rounds to even
  EXPECT_EQ(engine::Pow2Float(std::numeric_limits<std::int64_t>::min()), 0.0f);
}

}  // namespace
