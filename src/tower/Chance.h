#pragma once
// The chance rule of the level record's chance settings: a setting X (meant to run from 1 to 100) is the
// probability clamp((X - 1) / 99, 0, 1). 1 or less never happens, 100 or more always does.
#include <cstdint>

namespace engine {
class Random;
}

float ChanceOf(std::int32_t setting);
// Whether `draw` (in [0, 1]) comes up under the setting: at most its chance, and never for a chance of 0.
bool ChanceHolds(std::int32_t setting, float draw);
// One fresh draw in [0, 1] from `random`; succeeds when the draw is at most ChanceOf(setting). A draw is
// taken even when the setting makes the outcome certain, so the draws that follow stay the same.
bool ChanceTest(std::int32_t setting, engine::Random& random);
