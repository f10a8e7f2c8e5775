/*
 * Replays the progression rule over a private in-memory store, so the real save stays untouched.
 */
#include "scenes/tower/GrownRecord.h"

#include "bus/GameSetting.h"
#include "save/LevelControllerAsset.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"

namespace scenes::tower {

Level GrownRecord(const Level& first, int levelNumber) {
  engine::MemoryStore store;
  GameData saved(store);
  GameSetting setting;
  setting.gameData = &saved;
  LevelControllerAsset levels;
  levels.SetSavedData([&setting] { return setting.gameData; });
  levels.CurrentLevel = first;
  // Level 1 returns the first record unchanged; level 3 applies the rule twice, for 2 and then 3.
  for (int n = 2; n <= levelNumber; ++n) {
    // The result lands in the saved data, so it is read back as the base of the next step.
    levels.LevelProgression(n);
    levels.CurrentLevel = saved.GetLevelData();
  }
  return levels.CurrentLevel;
}

}  // namespace scenes::tower
