#pragma once
// What a scene with a helix tower needs: the templates the builder copies (scene objects, they end with
// their scene), the two slab gradients (run-lived assets), the helix parent with its drag rotation and
// the builder itself. Tests, tools and the play scene build their towers with it.
#include "bus/GameSetting.h"
#include "save/Level.h"
#include "save/LevelControllerAsset.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "bus/SoundDataAsset.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine
class HelixRotation;
class Slab_Creatioin_Manager;
struct Slab_Color_Asset;

namespace scenes::tower {

// The gradients of plain, neutral and damage slabs and of golden slabs; they live for the whole run.
const Slab_Color_Asset& SlabColors();
const Slab_Color_Asset& GoldenSlabColors();

// The first level's record: a short easy tower that every later record grows from.
Level FirstLevelRecord();
// The record of level `levelNumber`, grown from `first` win after win by the game's progression rule.
Level GrownRecord(const Level& first, int levelNumber);

// The run-lived data a tower scene reads, wired together over an in-memory store (for tests, tools and
// benchmarks; the game wires its own over the saved store). Create it before the runtime. Sounds are off.
struct TowerGameData {
  TowerGameData();
  TowerGameData(const TowerGameData&) = delete;
  TowerGameData& operator=(const TowerGameData&) = delete;
  engine::MemoryStore store;
  GameData gameData;
  LevelControllerAsset levels;
  SoundDataAsset sounds;
  GameSetting setting;
};

struct TowerTemplates {
  engine::SceneObject* part = nullptr;          // one 11.25 degree ring part, tag "Slab", convex collider
  engine::SceneObject* row = nullptr;           // a row: no children of its own
  engine::SceneObject* breakPoint = nullptr;    // trigger box under a row, relay, audio source, break point
  engine::SceneObject* lastPlatform = nullptr;  // the disc under the lowest row
  engine::SceneObject* celebration = nullptr;   // the burst shown when a ball lands on the platform
};

// The templates, made in the running scene. `setting` gives the break points their sound.
TowerTemplates CreateTowerTemplates(engine::Runtime& runtime, GameSetting* setting);

struct TowerScene {
  TowerTemplates templates;
  engine::SceneObject* helixParent = nullptr;  // "Helix": the rows hang here; carries the drag rotation
  HelixRotation* rotation = nullptr;
  Slab_Creatioin_Manager* builder = nullptr;   // builds the tower on its first frame
};

// Templates, helix parent and builder wired to `setting` (which must give the level record and the saved
// data). The tower is built on the next frame.
TowerScene BuildTowerScene(engine::Runtime& runtime, GameSetting* setting);

}  // namespace scenes::tower
