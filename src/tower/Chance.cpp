#include "tower/Chance.h"

#include "platform/core/Random.h"

#include <algorithm>

float ChanceOf(std::int32_t setting) { return std::clamp((float(setting) - 1.0f) / 99.0f, 0.0f, 1.0f); }

bool ChanceHolds(std::int32_t setting, float draw) {
  const float chance = ChanceOf(setting);
  // A chance of nothing never comes up, not even on a draw of exactly 0.
  return chance > 0.0f && draw <= chance;
}

bool ChanceTest(std::int32_t setting, engine::Random& random) { return ChanceHolds(setting, random.Value()); }
