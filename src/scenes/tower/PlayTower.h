#pragma once
// The tower the game plays: the templates the builder copies (scene objects, they end with their scene), the
// two slab gradients (run-lived assets), the helix parent with its drag rotation and the builder itself. The
// play scene builds its tower with it, and so do the tools and tests that look at a level's tower.

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine
class GameSetting;
class HelixRotation;
class Slab_Creatioin_Manager;
struct Slab_Color_Asset;

namespace scenes::tower {

// The gradients of plain, neutral and damage slabs and of golden slabs; they live for the whole run.
const Slab_Color_Asset& SlabColors();
const Slab_Color_Asset& GoldenSlabColors();

struct TowerTemplates {
  engine::SceneObject* part = nullptr;          // one 11.25 degree ring part, tag "Slab", convex collider
  engine::SceneObject* row = nullptr;           // a row: no children of its own
  engine::SceneObject* breakPoint = nullptr;    // trigger box under a row, relay, audio source, break point
  engine::SceneObject* lastPlatform = nullptr;  // the disc under the lowest row
  engine::SceneObject* celebration = nullptr;   // the burst shown when a ball lands on the platform
};

// The templates, made in the running scene. `setting` gives the break points their sound.
TowerTemplates CreateTowerTemplates(engine::Runtime& runtime, GameSetting* setting);

struct PlayTower {
  TowerTemplates templates;
  engine::SceneObject* helixParent = nullptr;  // "Helix": the rows hang here; carries the drag rotation
  HelixRotation* rotation = nullptr;
  Slab_Creatioin_Manager* builder = nullptr;   // builds the tower on its first frame
};

// Templates, helix parent and builder wired to `setting` (which must give the level record and the saved
// data). The tower is built on the next frame.
PlayTower BuildPlayTower(engine::Runtime& runtime, GameSetting* setting);

}  // namespace scenes::tower
