#pragma once
// What the bot and the level tracker look at in the running play scene, found once per load of the scene
// (a tall tower holds tens of thousands of objects: nobody searches them every frame).
#include "platform/core/Ref.h"

namespace engine {
class Runtime;
class UIButton;
}  // namespace engine
class Level_Complete_UI;
class BallSpawnManager;
class MergeManager;
class PurchaseManager;
class Slab_Creatioin_Manager;
class Tutorial_Manager;

namespace sim {

struct PlayScenePeek {
  int sceneId = -1;  // the load it was found in
  engine::Ref<MergeManager> table;
  engine::Ref<PurchaseManager> purchase;
  engine::Ref<Tutorial_Manager> tutorial;
  engine::Ref<Slab_Creatioin_Manager> tower;
  engine::Ref<BallSpawnManager> spawner;
  engine::Ref<Level_Complete_UI> levelComplete;
  engine::Ref<engine::UIButton> purchaseButton;
  engine::Ref<engine::UIButton> dropButton;
  engine::Ref<engine::UIButton> tutorial1Close;  // the level-1 dialog's button
  engine::Ref<engine::UIButton> nextLevel;       // the level-complete dialog's button

  // Searches the current scene (inactive objects too: dialogs start hidden).
  static PlayScenePeek Find(engine::Runtime& rt);
};

}  // namespace sim
