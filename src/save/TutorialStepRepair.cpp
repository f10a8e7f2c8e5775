/*
 * Checks the saved tutorial marker against the saved level and writes only when it does not fit.
 */
#include "save/TutorialStepRepair.h"

#include "platform/core/Log.h"
#include "save/GameData.h"

#include <cstdint>

namespace tutorial_step {
namespace {

constexpr std::int32_t kNotStarted = 0, kFirstLevelDone = 1, kLastStep = 3;

}  // namespace

void Repair(GameData& data) {
  const std::int32_t level = data.GetLevelNumber();
  const std::int32_t step = data.GetTutorial();
  const std::int32_t lowest = level >= 2 ? kFirstLevelDone : kNotStarted;
  // Level 1 with step 3 is left alone, level 1 with step 4 goes to 0, and level 2 with step 0 goes
  // to 1.
  if (step >= lowest && step <= kLastStep) return;
  const std::int32_t repaired = level >= 2 ? kFirstLevelDone : kNotStarted;
  LOG_WARN("saved level {} with tutorial step {}, which is no step there; using step {}", level, step, repaired);
  data.SetTutorial(repaired);
}

}  // namespace tutorial_step
