#pragma once
// The run-lived data a tower scene reads, wired together over an in-memory store as the game wires its own
// over the saved one (scenes::GameAssets), with the game's first-level record but no clips: tests add the
// few sounds they listen for. Create it before the runtime. Sounds are off.
#include "bus/GameSetting.h"
#include "save/LevelControllerAsset.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "scenes/game/GameAssets.h"
#include "bus/SoundDataAsset.h"

namespace testsupport {

struct TowerGameData {
  TowerGameData() : gameData(store) {
    setting.gameData = &gameData;
    setting.levelController = &levels;
    setting.SoundData = &sounds;
    setting.setting = Setting_{false, false};
    sounds.gameSetting = &setting;
    levels.SetSavedData([this] { return setting.gameData; });
    levels.SetDefaultLevel(scenes::DefaultLevelRecord());
  }
  TowerGameData(const TowerGameData&) = delete;
  TowerGameData& operator=(const TowerGameData&) = delete;

  engine::MemoryStore store;
  GameData gameData;
  LevelControllerAsset levels;
  SoundDataAsset sounds;
  GameSetting setting;
};

}  // namespace testsupport
