#include "balls/BallFormulas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/core/FloatToInt.h"

namespace {

// 2 * 2^(exponent - 1) in single precision, with the exponent arithmetic done in 64 bits so that extreme levels
// cannot overflow.
float TwiceHalfPower(std::int64_t exponent) { return 2.0f * engine::Pow2Float(exponent - 1); }

}  // namespace

float BallValueFormulas::BallFormula(int level) { return TwiceHalfPower(level); }

float BallValueFormulas::BallReverseFormula(int value) {
  const double x = std::log(static_cast<double>(value) * 0.5) / 0.6931471805599453 + 1.0;
  return static_cast<float>(engine::DoubleToInt32(x));
}

int BallValueFormulas::ReturnMinValue(int level, int /*value*/) {
  const std::int64_t m = std::max<std::int64_t>(std::int64_t{level} - 1, 1);
  return engine::FloatToInt32(TwiceHalfPower(m));
}

int BallValueFormulas::ReturnBallLevel(int level, int value) {
  const int hitPoints = value > 2 ? value : 2;
  // The first test uses the full value of the current level; each step down then tests half the new level's
  // value. From level 127 down this takes at most 126 steps; from 128 up the threshold converts to
  // -2147483648 and the level stays.
  int threshold = engine::FloatToInt32(BallFormula(level));
  while (hitPoints < threshold) {
    level = std::max(level - 1, 1);  // level > 1 here: levels below 2 have a threshold of at most 2
    threshold = ReturnMinValue(level);
  }
  return level;
}

int BallValueFormulas::GetBallDamageFactor(int level) {
  if (level < 3) return 1;
  const int exponent = engine::FloatToInt32(static_cast<float>(level - 3));  // level >= 3: no overflow
  return engine::FloatToInt32(engine::Pow2Float(exponent));
}

int BallValueFormulas::NewBallHitPoints(int level) {
  const std::int32_t converted = engine::FloatToInt32(2.0f * engine::Pow2Float(level));
  // Subtract in unsigned arithmetic so -2147483648 - 1 wraps to 2147483647 instead of overflowing.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(converted) - 1u);
}
