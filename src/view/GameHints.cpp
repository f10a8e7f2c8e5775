#include "view/GameHints.h"

#include "balls/BallSpawnManager.h"
#include "bus/GameSetting.h"
#include "merge/MergeManager.h"
#include "merge/Mergeable.h"
#include "merge/PurchaseManager.h"
#include "merge/SlotInfo.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UIText.h"
#include "save/GameData.h"

#include <algorithm>

GameHint ChooseHint(const HintState& s) {
  if (s.panelOpen || s.decided) return GameHint::None;
  if (s.dropped) return s.fallingBalls > 0 ? GameHint::Turn : GameHint::None;
  const bool buy = s.buyButtonShown && s.canBuy && s.slotFree;
  if (s.buyHandShown && buy) return GameHint::Buy;  // agree with the hand on the button
  if (s.pair) return GameHint::Merge;
  if (buy) return GameHint::Buy;
  if (s.tableBalls > 0 && s.dropButtonShown) return GameHint::Drop;
  return GameHint::None;
}

const char* HintText(GameHint hint) {
  switch (hint) {
    case GameHint::Merge: return "DRAG TWO SAME BALLS TOGETHER TO MERGE";
    case GameHint::Buy: return "TAP THE GREEN BUTTON TO BUY A BALL";
    case GameHint::Drop: return "TAP THE ORANGE BUTTON TO DROP YOUR BALLS";
    case GameHint::Turn: return "DRAG TO TURN THE TOWER";
    case GameHint::None: break;
  }
  return "";
}

namespace {
bool IsUp(const engine::Ref<engine::SceneObject>& o) { return o && o->ActiveInHierarchy(); }
}  // namespace

HintState GameHints::ReadState() const {
  HintState s;
  s.panelOpen = std::any_of(panels.begin(), panels.end(), [](const auto& p) { return IsUp(p); });
  s.decided = gameSetting && gameSetting->IsGameDecisionStatus();
  s.dropped = IsUp(gamePlayOverlay);
  if (BallSpawnManager* sp = spawner.Get())
    s.fallingBalls = int(std::count_if(sp->balls.begin(), sp->balls.end(), [](const auto& b) { return IsUp(b); }));
  if (MergeManager* t = table.Get()) {
    int counts[64] = {};
    for (const auto& slot : t->positions) {
      Mergeable* ball = slot ? slot->mergeableItem.Get() : nullptr;
      if (!ball || !ball->Owner().ActiveInHierarchy()) continue;
      ++s.tableBalls;
      if (ball->Level >= 1 && ball->Level < 64 && ++counts[ball->Level] >= 2) s.pair = true;
    }
    s.slotFree = t->IsSlotAvailable() >= 0;
  }
  if (gameSetting && gameSetting->gameData)
    s.canBuy = PurchaseManager::CanBuy(gameSetting->gameData->GetGold(), gameSetting->gameData->GetPrice());
  s.buyButtonShown = IsUp(purchaseButton);
  s.buyHandShown = IsUp(purchaseHand);
  s.dropButtonShown = IsUp(dropButton);
  return s;
}

void GameHints::OnLateUpdate() {
  const GameHint hint = ChooseHint(ReadState());
  if (hint == shown_ && !first_) return;
  first_ = false;
  shown_ = hint;
  const bool turn = hint == GameHint::Turn;
  if (engine::UIText* t = menuHint.Get()) {
    if (!turn && hint != GameHint::None) t->text = HintText(hint);
    t->Owner().SetActive(!turn && hint != GameHint::None);
  }
  if (engine::UIText* t = turnHint.Get()) t->Owner().SetActive(turn);
}
