#pragma once
// Guides a new player through the first two levels. Level 1: the introduction dialog while the single
// tutorial ball falls. Level 2: buy a ball, then merge the two level-1 balls, and only then the drop button
// comes back. The stored step (0..3) says how far the player got, so level 2 resumes where it was left, and it
// never goes back.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class SceneObject;
class UIButton;
class UIText;
}  // namespace engine
class GameSetting;
class MergeManager;

class Tutorial_Manager : public engine::Component {
  ENGINE_COMPONENT(Tutorial_Manager)
 public:
  static constexpr int kStepFirstLevelDone = 1, kStepBought = 2, kStepMerged = 3;
  static constexpr float kStepDelay = 0.25f;
  static constexpr float kGestureSeconds = 1.5f;
  static constexpr float kHandBelowBall = 100.0f;  // screen units under each ball
  // The purchase hand's anchored position once it moves under the drop button.
  static constexpr glm::vec2 kHandByDropButton{296.0f, -100.0f};
  static inline const char* kPurchaseText = "Purchase Ball";
  static inline const char* kMergeText = "Merge Similar balls";

  engine::Ref<engine::SceneObject> Tutorial_1_Dialogue;
  engine::Ref<engine::SceneObject> Tutorial_2_Dialogue;
  engine::Ref<engine::SceneObject> PurchaseHandObject;  // over the purchase button, later by the drop button
  engine::Ref<engine::UIText> Tutorial_Text;
  engine::Ref<engine::UIButton> PurchaseButton;
  engine::Ref<engine::UIButton> DropButton;
  engine::Ref<engine::SceneObject> Hand;         // the merge gesture
  engine::Ref<engine::SceneObject> MergeParent;  // shown for the merge step
  engine::Ref<MergeManager> mergeManager;
  engine::Ref<engine::SceneObject> MergeCollider;
  GameSetting* gameSetting = nullptr;
  bool Allow = false;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;

  void Tutorial1();
  void TurnOffTutorial1UIBtn();
  void Tutorial2();
  void TimeForMerge();
  void Merge(engine::SceneObject* obj);

  static std::string UpperCase(std::string text);

 private:
  void StoreStep(int step);
  // The stored level-2 step still to be taught here (1 or 2), or 0 when this scene has none.
  int PendingStep() const;
  // The purchase step can be done: the stored gold pays the stored price and the table has a free slot.
  bool PurchasePossible() const;
  // The purchase step cannot be done: the tutorial leaves the drop button to the player for this load and
  // keeps the stored step, so a later load of level 2 teaches it when it can.
  void StandAside();
  // Shows the hand sliding from the first to the second live level-1 table ball; false with fewer than two.
  bool StartMergeGesture();
  void StopMergeGesture();
};
