#include "merge/Tutorial_Manager.h"

#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "merge/MergeManager.h"
#include "merge/Mergeable.h"
#include "merge/PurchaseManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "save/GameData.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr int kTutorialLevel = 2;

void Show(const engine::Ref<engine::SceneObject>& object, bool on) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(on);
}

void ShowButton(const engine::Ref<engine::UIButton>& button, bool on) {
  if (engine::UIButton* b = button.Get()) b->Owner().SetActive(on);
}

}  // namespace

std::string Tutorial_Manager::UpperCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return text;
}

void Tutorial_Manager::OnEnable() {
  StaticEvents::TutorialEvents.Tutorial1Event.Subscribe<&Tutorial_Manager::Tutorial1>(this);
  StaticEvents::PurchaseEvent.Subscribe<&Tutorial_Manager::TimeForMerge>(this);
  StaticEvents::MergeEvent.Subscribe<&Tutorial_Manager::Merge>(this);
}

void Tutorial_Manager::OnDisable() {
  StaticEvents::TutorialEvents.Tutorial1Event.Unsubscribe<&Tutorial_Manager::Tutorial1>(this);
  StaticEvents::PurchaseEvent.Unsubscribe<&Tutorial_Manager::TimeForMerge>(this);
  StaticEvents::MergeEvent.Unsubscribe<&Tutorial_Manager::Merge>(this);
  if (engine::SceneObject* hand = Hand.Get()) engine::tween::PauseTweensOf(hand->GetTransform());
}

int Tutorial_Manager::PendingStep() const {
  GameData* data = gameSetting ? gameSetting->gameData : nullptr;
  if (!data || data->GetLevelNumber() != kTutorialLevel) return 0;
  const int step = data->GetTutorial();
  return step == kStepFirstLevelDone || step == kStepBought ? step : 0;
}

bool Tutorial_Manager::PurchasePossible() const {
  GameData* data = gameSetting ? gameSetting->gameData : nullptr;
  if (!data || !PurchaseManager::CanBuy(data->GetGold(), data->GetPrice())) return false;
  const MergeManager* table = mergeManager.Get();
  return table && table->IsSlotAvailable() != -1;
}

void Tutorial_Manager::OnCreate() {
  // The tutorial takes the drop button before the player can reach it: a drop in the first moments of level
  // 2 would skip the lesson. The table is not built yet, so a full one is only seen when the step begins.
  const int step = PendingStep();
  if (step == kStepBought || (step == kStepFirstLevelDone && PurchasePossible())) ShowButton(DropButton, false);
}

void Tutorial_Manager::OnStart() {
  const int step = PendingStep();
  if (step == kStepFirstLevelDone) {
    Allow = true;
    Invoke([this] { Tutorial2(); }, kStepDelay);
  } else if (step == kStepBought) {
    Allow = true;
    Invoke([this] { TimeForMerge(); }, kStepDelay);
  }
}

void Tutorial_Manager::Tutorial1() { Show(Tutorial_1_Dialogue, true); }

void Tutorial_Manager::TurnOffTutorial1UIBtn() { Show(Tutorial_1_Dialogue, false); }

void Tutorial_Manager::StoreStep(int step) {
  GameData* data = gameSetting ? gameSetting->gameData : nullptr;
  if (!data) return;
  const int stored = data->GetTutorial();
  if (step > stored) data->SetTutorial(step);  // steps never go back
}

void Tutorial_Manager::Tutorial2() {
  // A purchase made before the scheduled step began has already led on to the merge step.
  if (!Allow || PendingStep() != kStepFirstLevelDone) return;
  if (!PurchasePossible()) {
    StandAside();
    return;
  }
  Show(MergeCollider, false);
  if (engine::UIText* text = Tutorial_Text.Get()) text->text = UpperCase(kPurchaseText);
  Show(Tutorial_2_Dialogue, true);
  ShowButton(DropButton, false);
  Show(PurchaseHandObject, true);
}

void Tutorial_Manager::TimeForMerge() {
  if (!Allow) return;
  ShowButton(DropButton, false);
  Show(Tutorial_2_Dialogue, true);
  StoreStep(kStepBought);
  Show(MergeCollider, true);
  Show(MergeParent, true);
  if (engine::UIText* text = Tutorial_Text.Get()) text->text = UpperCase(kMergeText);
  if (engine::SceneObject* hand = PurchaseHandObject.Get()) {
    if (engine::UIButton* drop = DropButton.Get()) hand->SetParent(&drop->Owner(), true);
    if (auto* rect = hand->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition(kHandByDropButton);
    hand->SetActive(true);
    hand->GetTransform().SetLocalScale({1, 1, 1});
  }
  if (!StartMergeGesture()) {
    // Nothing to merge: the tutorial ends here rather than leave the player without a drop button.
    LOG_INFO("tutorial: fewer than two level-1 balls on the table; the merge step is skipped");
    Merge(nullptr);
    return;
  }
  ShowButton(PurchaseButton, false);
}

void Tutorial_Manager::StandAside() {
  LOG_INFO("tutorial: no ball can be bought now (gold below the price or the table full); the drop button stays");
  Allow = false;  // later purchases and merges in this scene are plain play
  ShowButton(DropButton, true);
  Show(Tutorial_2_Dialogue, false);
  Show(PurchaseHandObject, false);
}

bool Tutorial_Manager::StartMergeGesture() {
  std::vector<Mergeable*> ones;
  if (MergeManager* table = mergeManager.Get())
    for (const auto& ref : table->BallList) {
      Mergeable* ball = ref.Get();
      if (!ball || ball->State() == Mergeable::BallState::Dead || ball->Level != 1) continue;
      if (std::find(ones.begin(), ones.end(), ball) == ones.end()) ones.push_back(ball);
    }
  if (ones.size() < 2) return false;
  engine::SceneObject* hand = Hand.Get();
  engine::Camera* camera = StaticEvents::getCameraEvent.Raise().value_or(nullptr);
  if (!hand || !camera) {
    LOG_WARN("tutorial: no {} for the merge gesture; it is not shown", hand ? "camera" : "hand");
    return true;
  }
  const glm::vec3 below{0, kHandBelowBall, 0};
  const glm::vec3 from = camera->WorldToScreenPoint(ones[0]->GetTransform().Position()) - below;
  const glm::vec3 to = camera->WorldToScreenPoint(ones[1]->GetTransform().Position()) - below;
  engine::tween::PauseTweensOf(hand->GetTransform());
  hand->SetActive(true);
  hand->GetTransform().SetPosition(from);
  engine::tween::Move(hand->GetTransform(), to, kGestureSeconds)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Restart);
  return true;
}

void Tutorial_Manager::StopMergeGesture() {
  if (engine::SceneObject* hand = Hand.Get()) engine::tween::PauseTweensOf(hand->GetTransform());
  Show(Hand, false);
  Show(MergeParent, false);
}

void Tutorial_Manager::Merge(engine::SceneObject*) {
  if (!Allow) return;
  ShowButton(DropButton, true);
  Show(Tutorial_2_Dialogue, false);
  StopMergeGesture();
  StoreStep(kStepMerged);
  Allow = false;  // the tutorial is over for this scene: later purchases and merges are plain play
}
