#pragma once
// A level played from the drop on, as the tests and benchmarks that measure a play set it up: a save past the
// tutorial with the level's tower record (grown from the first level's by the progression rule) and a full
// table of balls of one level, then the play scene brought up from it.
#include "platform/core/Runtime.h"
#include "save/GameData.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"
#include "scenes/merge/MergeTableScene.h"
#include "scenes/tower/GrownRecord.h"

#include <cstdint>
#include <vector>

namespace testsupport {

inline void SaveLevelWithFullTable(GameData& data, int level, int ballLevel) {
  data.SetLevelNumber(level);
  data.SetLevelData(scenes::tower::GrownRecord(scenes::DefaultLevelRecord(), level));
  data.SetTutorial(3);
  data.SetBallData(Position_Struct{std::vector<std::int32_t>(scenes::merge::kSlotCount, ballLevel)});
}

// The play scene (the game's scenes registered already) through its first three frames at 60 a second: the
// load, the tower's build, the table's build.
inline void LoadPlayScene(engine::Runtime& rt) {
  rt.Scenes().LoadScene(scenes::kPlayScene);
  rt.RunFrames(3, 1.0f / 60.0f);
}

}  // namespace testsupport
