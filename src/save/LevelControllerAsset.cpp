/*
 * Loads the record of the level to play and derives the next one from it after a win.
 * SetLevelCredentials fills CurrentLevel, and LevelProgression later grows a copy of it, so
 * loading has to come first. When no saved data is reachable both log an error and store nothing.
 */
#include "save/LevelControllerAsset.h"

#include "platform/core/Log.h"
#include "save/GameData.h"

#include <limits>

namespace {

// Records grow once per win forever; pin the sums at the 32-bit limits instead of wrapping round.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  std::int32_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // A sum overflows only when both operands have the same sign, so the sign of `b` tells which
  // limit was passed.
  return b > 0 ? std::numeric_limits<std::int32_t>::max() : std::numeric_limits<std::int32_t>::min();
}

constexpr std::int32_t kDamageSlabLimit = 20;
constexpr std::int32_t kHealthFactorStep = 45;

}  // namespace

// An unset source and a source that returns null look the same to the callers.
GameData* LevelControllerAsset::SavedData() const { return savedData ? savedData() : nullptr; }

Level LevelControllerAsset::SetLevelCredentials() {
  GameData* gameData = SavedData();
  if (gameData == nullptr) {
    LOG_ERROR("LevelControllerAsset has no saved data; playing the first level's record");
    CurrentLevel = defaultLevel;
    return CurrentLevel;
  }
  if (gameData->HasKeyLevelData()) {
    CurrentLevel = gameData->GetLevelData();
  } else {
    CurrentLevel = defaultLevel;
    gameData->SetLevelData(CurrentLevel);
  }
  return CurrentLevel;
}

void LevelControllerAsset::LevelProgression(std::int32_t levelNumber) {
  GameData* gameData = SavedData();
  if (gameData == nullptr) {
    LOG_ERROR("LevelControllerAsset has no saved data; level {} record not saved", levelNumber);
    return;
  }
  if (levelNumber == 2) {
    gameData->SetTutorial(1);
    gameData->DeleteBallData();
  }

  gameData->SetLevelData(NextRecord(levelNumber));
}

Level LevelControllerAsset::NextRecord(std::int32_t levelNumber) const {
  Level next = CurrentLevel;
  next.HelixLength = SaturatingAdd(next.HelixLength, 1);
  // Shrinks by one at every third level and stops at 1: 7 becomes 6 at level 3, while 2, 1 or
  // anything lower gives 1.
  if (levelNumber % 3 == 0) next.GapSize = next.GapSize > 2 ? next.GapSize - 1 : 1;
  if (levelNumber % 4 == 0) {
    // Climbs to the limit and stays: 18 gives 19, 19 gives 20, and a larger value such as 25 is
    // pulled down to 20.
    next.DamageSlab = next.DamageSlab < kDamageSlabLimit - 1 ? next.DamageSlab + 1 : kDamageSlabLimit;
  }
  // The health grows by the old factor before the factor itself is raised: 300 with factor 45
  // becomes 345 with factor 90. Swapping the two lines would give 390.
  next.SlabHealthCount = SaturatingAdd(next.SlabHealthCount, next.SlabHealthIncrementFactor);
  next.SlabHealthIncrementFactor = SaturatingAdd(next.SlabHealthIncrementFactor, kHealthFactorStep);
  return next;
}
