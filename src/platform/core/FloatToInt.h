#pragma once
// Float-to-integer conversion with fixed results for every input, and exact single-precision powers of two.
//
// A plain static_cast of an out-of-range float is undefined behaviour in C++, so every conversion that may see
// large values, infinities or NaN goes through these. The results mirror what the game's formulas were tuned
// against: truncation toward zero, large finite values saturate to the int32 maximum, but positive infinity
// comes out as the int32 minimum (as does anything below it), and NaN becomes 0.
#include <bit>
#include <cstdint>
#include <limits>

namespace engine {

namespace float_to_int_detail {
inline constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
}  // namespace float_to_int_detail

// Truncates toward zero; >= 2^31 -> 2147483647; +inf -> -2147483648; < -2^31 (incl. -inf) -> -2147483648; NaN -> 0.
constexpr std::int32_t FloatToInt32(float value) {
  using namespace float_to_int_detail;
  if (value != value) return 0;  // NaN
  if (value == std::numeric_limits<float>::infinity()) return kMin;
  if (value >= 2147483648.0f) return kMax;
  if (value < -2147483648.0f) return kMin;
  return static_cast<std::int32_t>(value);  // in range: truncation is well defined
}

// Same rule for double input. Values in (-2^31 - 1, -2^31) truncate to -2^31 and need no special case.
constexpr std::int32_t DoubleToInt32(double value) {
  using namespace float_to_int_detail;
  if (value != value) return 0;  // NaN
  if (value == std::numeric_limits<double>::infinity()) return kMin;
  if (value >= 2147483648.0) return kMax;
  if (value <= -2147483649.0) return kMin;
  return static_cast<std::int32_t>(value);
}

// 2^n as a float, built from its bit pattern so it is exact: normal for -126..127, subnormal down to -149,
// +infinity from 128 up and 0 below -149 (2^-150 lies halfway to 0 and rounds to even, i.e. to 0).
constexpr float Pow2Float(std::int64_t n) {
  if (n >= 128) return std::numeric_limits<float>::infinity();
  if (n >= -126) return std::bit_cast<float>(static_cast<std::uint32_t>(n + 127) << 23);
  if (n >= -149) return std::bit_cast<float>(std::uint32_t{1} << (n + 149));
  return 0.0f;
}

}  // namespace engine
