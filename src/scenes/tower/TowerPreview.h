#pragma once
// A look at a level's tower as the player sees it once the drop starts: camera, light, centre pole and the
// tower built by the game's builder from the level's record. For screenshots and eyeballing the tower.
#include "flow/GameSetting.h"
#include "flow/LevelControllerAsset.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "view/SoundDataAsset.h"

namespace engine {
class Runtime;
}

namespace scenes::tower {

// The run-lived data of the look: create it before the runtime.
struct TowerPreviewData {
  TowerPreviewData();
  engine::MemoryStore store;
  GameData gameData;
  LevelControllerAsset levels;
  SoundDataAsset sounds;
  GameSetting setting;
};

// Builds the scene for level `levelNumber` (record grown from the first level's); the tower goes up on the
// next frame and the camera glides into play position over the next 1.25 s. The rows are turned by
// `turnDegrees` about the tower's axis, as a drag would turn them.
void BuildTowerPreview(engine::Runtime& runtime, TowerPreviewData& data, int levelNumber, float turnDegrees = 0.0f);

}  // namespace scenes::tower
