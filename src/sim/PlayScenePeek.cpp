#include "sim/PlayScenePeek.h"

#include "balls/BallSpawnManager.h"
#include "merge/MergeManager.h"
#include "merge/PurchaseManager.h"
#include "merge/Tutorial_Manager.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UIButton.h"
#include "tower/Slab_Creatioin_Manager.h"
#include "view/Level_Complete_UI.h"

namespace sim {
namespace {

template <class T>
T* FindAnywhere(engine::Runtime& rt) {
  for (engine::SceneObject* root : rt.RootObjects()) {
    if (root->IsTemplate()) continue;
    if (T* c = root->GetComponentInChildren<T>(true)) return c;
  }
  return nullptr;
}

engine::UIButton* ButtonUnder(const engine::Ref<engine::SceneObject>& object) {
  return object ? object->GetComponentInChildren<engine::UIButton>(true) : nullptr;
}

}  // namespace

PlayScenePeek PlayScenePeek::Find(engine::Runtime& rt) {
  PlayScenePeek p;
  p.sceneId = rt.Scenes().ActiveSceneId();
  p.table = FindAnywhere<MergeManager>(rt);
  p.purchase = FindAnywhere<PurchaseManager>(rt);
  p.tutorial = FindAnywhere<Tutorial_Manager>(rt);
  p.tower = FindAnywhere<Slab_Creatioin_Manager>(rt);
  p.spawner = FindAnywhere<BallSpawnManager>(rt);
  p.levelComplete = FindAnywhere<Level_Complete_UI>(rt);
  if (p.tutorial) {
    p.purchaseButton = p.tutorial->PurchaseButton;
    p.dropButton = p.tutorial->DropButton;
    p.tutorial1Close = ButtonUnder(p.tutorial->Tutorial_1_Dialogue);
  }
  if (p.levelComplete) p.nextLevel = ButtonUnder(p.levelComplete->Dialogue);
  return p;
}

}  // namespace sim
