#pragma once
// The game's run-lived data assets, wired together over one save store: the saved-data accessor, the level
// record holder with the first level's record, the sound data with every clip, the ball data and the game
// setting that links them. Create it before the Runtime (it must outlive it: tearing the scene down saves).
#include "balls/BallData_Asset.h"
#include "bus/GameSetting.h"
#include "save/Level.h"
#include "save/LevelControllerAsset.h"
#include "save/GameData.h"
#include "bus/SoundDataAsset.h"

namespace engine {
class KeyValueStore;
}

namespace scenes {

// The first level's record, which every later record grows from (see the choice of values in the .cpp).
Level DefaultLevelRecord();

struct GameAssets {
  // `soundOn`: the in-memory sound switch before any setting is stored (tests run silent).
  explicit GameAssets(engine::KeyValueStore& store, bool soundOn = true);
  GameAssets(const GameAssets&) = delete;
  GameAssets& operator=(const GameAssets&) = delete;

  GameData gameData;
  LevelControllerAsset levels;
  SoundDataAsset sounds;
  BallData_Asset ballData;
  GameSetting setting;
};

}  // namespace scenes
