#include "sim/Bot.h"

#include "balls/BallData_Asset.h"
#include "flow/GameSetting.h"
#include "merge/MergeManager.h"
#include "merge/Mergeable.h"
#include "merge/PurchaseManager.h"
#include "merge/SlotInfo.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIHitTest.h"
#include "platform/ui/UILayout.h"
#include "save/GameData.h"
#include "sim/PlayScenePeek.h"

#include <map>

namespace sim {

std::optional<glm::vec2> ButtonPressPoint(engine::Runtime& rt, const engine::UIButton& button) {
  if (!button.AcceptsPointer()) return std::nullopt;
  const auto layout = engine::LayoutAllCanvases(rt.Screen());
  for (const auto& element : layout) {
    if (element.button != &button) continue;
    const glm::vec2 centre = element.screen.Bounds().Center();
    if (engine::HitTestUI(layout, centre).button == &button) return centre;
  }
  return std::nullopt;
}

void Bot::BeforeFrame(engine::Runtime& rt, const PlayScenePeek& scene, std::int64_t frame,
                      std::vector<engine::PointerEvent>& out) {
  if (scene.sceneId != sceneId_) {  // a new load: whatever was planned belonged to the old one
    sceneId_ = scene.sceneId;
    dropped_ = false;
    plan_.clear();
  }
  if (plan_.empty() && frame >= idleUntil_) Decide(rt, scene, frame);
  while (!plan_.empty() && plan_.front().frame <= frame) {
    out.push_back(plan_.front().event);
    plan_.pop_front();
    if (plan_.empty()) idleUntil_ = frame + kSettleFrames;
  }
}

bool Bot::TapIfClickable(engine::UIButton* button, std::int64_t frame) {
  if (!button) return false;
  const auto point = ButtonPressPoint(engine::Runtime::Current(), *button);
  if (!point) return false;
  plan_.push_back({frame, {engine::PointerEventType::Down, *point}});
  plan_.push_back({frame + 2, {engine::PointerEventType::Up, *point}});
  return true;
}

bool Bot::TableSettled(const PlayScenePeek& scene) const {
  for (const auto& ref : scene.table->BallList)
    if (const Mergeable* ball = ref.Get(); ball && ball->Owner().ActiveInHierarchy())
      if (ball->State() == Mergeable::BallState::Held || ball->State() == Mergeable::BallState::Returning)
        return false;
  return true;
}

bool Bot::TryMerge(const PlayScenePeek& scene, std::int64_t frame) {
  MergeManager& table = *scene.table;
  engine::Camera* cam = table.cam.Get();
  if (!cam) return false;
  const int top = table.ballData ? table.ballData->HighestLevel() : 0;
  // Resting balls by level, each list in slot order; the lowest level with a pair merges first.
  std::map<int, std::vector<const Mergeable*>> byLevel;
  for (const auto& slot : table.positions) {
    const SlotInfo* info = slot.Get();
    const Mergeable* ball = info ? info->mergeableItem.Get() : nullptr;
    if (!ball || !ball->Owner().ActiveInHierarchy() || ball->State() != Mergeable::BallState::Resting) continue;
    if (ball->Level >= top) continue;  // nothing above the top model
    byLevel[ball->Level].push_back(ball);
  }
  for (const auto& [level, balls] : byLevel) {
    if (balls.size() < 2) continue;
    const glm::vec3 from3 = cam->WorldToScreenPoint(balls[1]->GetTransform().Position());
    const glm::vec3 to3 = cam->WorldToScreenPoint(balls[0]->GetTransform().Position());
    const glm::vec2 from(from3), to(to3);
    if (engine::HitTestUI(from).blocked || engine::HitTestUI(to).blocked) continue;
    plan_.push_back({frame, {engine::PointerEventType::Down, from}});
    for (int i = 1; i <= kDragFrames; ++i)
      plan_.push_back({frame + i, {engine::PointerEventType::Move, glm::mix(from, to, float(i) / kDragFrames)}});
    plan_.push_back({frame + kDragFrames + 2, {engine::PointerEventType::Up, to}});
    return true;
  }
  return false;
}

bool Bot::Decide(engine::Runtime& rt, const PlayScenePeek& scene, std::int64_t frame) {
  if (TapIfClickable(scene.nextLevel.Get(), frame)) return true;
  if (TapIfClickable(scene.tutorial1Close.Get(), frame)) return true;
  MergeManager* table = scene.table.Get();
  if (dropped_ || !table || !table->AllowGetMouseDown || !table->gameSetting || !table->gameSetting->IsMainMenuStatus())
    return false;
  if (!TableSettled(scene)) return false;
  if (TryMerge(scene, frame)) return true;
  const GameData* data = table->gameSetting->gameData;
  if (data && table->IsSlotAvailable() != -1 && PurchaseManager::CanBuy(data->GetGold(), data->GetPrice()) &&
      TapIfClickable(scene.purchaseButton.Get(), frame))
    return true;
  if (dropped_ || !TapIfClickable(scene.dropButton.Get(), frame)) return false;
  dropped_ = true;
  return true;
}

}  // namespace sim
