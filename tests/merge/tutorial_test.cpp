// The first-run tutorial: the level-1 introduction and the level-2 purchase and merge steps, with the stored
// step that lets a player resume.
#include "merge_world.h"

#include "platform/tween/Tweens.h"
#include "save/GamePrefKeys.h"
#include "support/glm_expect.h"

using namespace mergetest;
using scenes::merge::SlotPosition;
using testsupport::ExpectNear;

namespace {

bool Shown(const engine::SceneObject* o) { return o->ActiveInHierarchy(); }

struct Level2Test : MergeTest {
  // Level 2 as the first level leaves it: the layout was deleted at the level change, enough gold for a ball.
  MergeScene& Level2(int step) {
    scene.reset();
    save.data.DeleteBallData();
    return Load({.levelNumber = 2, .tutorialStep = step, .gold = "15"});
  }
  glm::vec3 HandSpot(MergeScene& s, int slot) {
    return s.camera->WorldToScreenPoint(SlotPosition(slot)) - glm::vec3(0, Tutorial_Manager::kHandBelowBall, 0);
  }
};

TEST_F(Level2Test, PurchaseThenMergeTakesTheStepsOneTwoThree) {
  MergeScene& s = Level2(1);
  EXPECT_FALSE(Shown(s.ui.tutorial2Dialog)) << "a quarter second after the start";
  s.Run(0.25f);
  EXPECT_TRUE(Shown(s.ui.tutorial2Dialog));
  EXPECT_EQ(s.ui.tutorialText->text, "PURCHASE BALL");
  EXPECT_FALSE(Shown(&s.dropButton->Owner()));
  EXPECT_TRUE(Shown(s.ui.purchaseHand));
  EXPECT_FALSE(Shown(s.ui.mergeCollider));

  s.Buy();
  EXPECT_EQ(save.data.GetTutorial(), 2);
  EXPECT_EQ(s.Levels(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(Shown(&s.ui.purchaseButton->Owner()));
  EXPECT_EQ(s.ui.tutorialText->text, "MERGE SIMILAR BALLS");
  EXPECT_TRUE(Shown(s.ui.mergeParent));
  EXPECT_TRUE(Shown(s.ui.mergeCollider));
  EXPECT_EQ(s.ui.purchaseHand->Parent(), &s.dropButton->Owner());
  EXPECT_FALSE(Shown(s.ui.purchaseHand)) << "hidden with the drop button";
  // The hand slides from under the first ball to under the second, and starts over.
  engine::Transform& hand = s.ui.mergeHand->GetTransform();
  ExpectNear(hand.Position(), HandSpot(s, 0), 2.0f);
  s.Run(0.74f);
  ExpectNear(hand.Position(), (HandSpot(s, 0) + HandSpot(s, 1)) * 0.5f, 4.0f);
  s.Run(0.8f);
  EXPECT_LT(glm::distance(hand.Position(), HandSpot(s, 0)), 12.0f) << "restarted";

  s.DragToSlot(1, 0);
  EXPECT_EQ(s.Levels(), (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(save.data.GetTutorial(), 3);
  EXPECT_FALSE(Shown(s.ui.tutorial2Dialog));
  EXPECT_FALSE(Shown(s.ui.mergeParent));
  EXPECT_FALSE(Shown(s.ui.mergeHand));
  EXPECT_TRUE(Shown(&s.dropButton->Owner()));
  EXPECT_TRUE(Shown(s.ui.purchaseHand)) << "next to the drop button";
  EXPECT_EQ(s.ui.purchaseHand->GetComponent<engine::RectTransform>()->AnchoredPosition(), glm::vec2(296, -100));
}

TEST_F(Level2Test, AReloadWithStepTwoStoredResumesAtTheMergeStep) {
  MergeScene& first = Level2(1);
  first.Run(0.3f);
  first.Buy();
  ASSERT_EQ(save.data.GetTutorial(), 2);
  scene.reset();  // the player quits

  MergeScene& s = Load({.levelNumber = 2, .tutorialStep = -1});
  EXPECT_EQ(s.Levels(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  s.Run(0.25f);
  EXPECT_EQ(s.ui.tutorialText->text, "MERGE SIMILAR BALLS");
  EXPECT_FALSE(Shown(&s.ui.purchaseButton->Owner()));
  EXPECT_FALSE(Shown(&s.dropButton->Owner()));
  EXPECT_TRUE(engine::tween::IsTweening(s.ui.mergeHand->GetTransform()));
  s.DragToSlot(0, 1);
  EXPECT_EQ(save.data.GetTutorial(), 3);
  EXPECT_TRUE(Shown(&s.dropButton->Owner()));
}

// Step 2 stored but nothing left to merge (the balls were merged before a crash, say): the tutorial ends
// rather than hide the drop button for good.
TEST_F(Level2Test, TheMergeStepWithoutTwoLevelOneBallsFinishesTheTutorial) {
  for (const std::vector<std::int32_t>& layout : {std::vector<std::int32_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}}) {
    SCOPED_TRACE(::testing::PrintToString(layout));
    MergeScene& s = LoadWith(layout, {.levelNumber = 2, .tutorialStep = 2});
    s.Run(0.3f);
    EXPECT_EQ(save.data.GetTutorial(), 3);
    EXPECT_TRUE(Shown(&s.dropButton->Owner()));
    EXPECT_FALSE(Shown(s.ui.tutorial2Dialog));
    EXPECT_FALSE(Shown(s.ui.mergeHand));
    EXPECT_TRUE(Shown(&s.ui.purchaseButton->Owner()));
  }
}

TEST_F(Level2Test, LaterLevelsAndAFinishedTutorialLeaveEverythingAsItIs) {
  struct Case {
    int level, step;
  };
  for (const Case& c : {Case{3, 3}, Case{2, 3}, Case{5, 1}}) {
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.step));
    MergeScene& s = LoadWith({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {.levelNumber = c.level, .tutorialStep = c.step, .gold = "50"});
    s.Run(0.3f);
    s.Buy();
    s.DragToSlot(1, 0);
    EXPECT_EQ(s.LevelIn(0), 2);
    EXPECT_EQ(save.data.GetTutorial(), c.step);
    EXPECT_FALSE(Shown(s.ui.tutorial2Dialog));
    EXPECT_FALSE(Shown(s.ui.mergeParent));
    EXPECT_TRUE(Shown(&s.dropButton->Owner()));
    EXPECT_TRUE(Shown(&s.ui.purchaseButton->Owner()));
  }
}

TEST_F(MergeTest, TheFirstLevelShowsTheIntroductionAndSendsItsOneBallAtOnce) {
  MergeScene& s = Load({.levelNumber = 1, .tutorialStep = 0, .build = false});
  std::vector<std::pair<Mergeable*, glm::vec3>> sent;
  auto id = StaticEvents::BallEvents.BallSpawnEvent.Subscribe([&](Mergeable* m, glm::vec3 p) { sent.emplace_back(m, p); });
  StaticEvents::TutorialEvents.Tutorial1Event.Raise();
  StaticEvents::BallEvents.BallSpawnEvent.Unsubscribe(id);

  EXPECT_TRUE(Shown(s.ui.tutorial1Dialog));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].first, s.BallIn(0));
  EXPECT_EQ(sent[0].second, MergeManager::kTutorialDropPoint);
  EXPECT_EQ(s.Table().BallList.size(), std::size_t(scenes::merge::kSlotCount));
  EXPECT_FALSE(s.Table().AllowGetMouseDown);
  EXPECT_EQ(s.Table().cam.Get(), nullptr);

  s.rt.StepFrame(kStep);  // the dialog is laid out
  s.Tap(*s.ui.tutorial1Close);
  EXPECT_FALSE(Shown(s.ui.tutorial1Dialog));
}

}  // namespace

// The purchase step is only begun when a ball can be bought: with too little gold (an unreadable gold reads
// as "0") or a full table the drop button stays with the player, the step stays stored for a later load and
// later purchases and merges are plain play.
TEST_F(Level2Test, APurchaseStepThatCannotBeDoneLeavesTheDropButtonToThePlayer) {
  struct Case {
    const char* what;
    std::vector<std::int32_t> layout;
    std::string gold;
    bool taught;  // the purchase step runs
  };
  const std::vector<Case> cases = {
      {"gold enough, room", {1, 0, 0, 0, 0, 0}, "15", true},
      {"gold equal to the price", {1, 0, 0, 0, 0, 0}, "10", true},
      {"gold below the price", {1, 0, 0, 0, 0, 0}, "9", false},
      {"no gold", {1, 0, 0, 0, 0, 0}, "0", false},
      {"no gold, no ball", {0, 0, 0, 0, 0, 0}, "0", false},
      {"unreadable gold", {1, 0, 0, 0, 0, 0}, "a lot", false},
      {"table full, no pair", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "50", false},
      {"table full with a pair", {1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "50", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const bool amount = std::all_of(c.gold.begin(), c.gold.end(), [](char d) { return d >= '0' && d <= '9'; });
    scene.reset();  // the last scene's wallet saves on its way out
    if (!amount) save.store->SetString(GamePrefKeys::Gold, c.gold);  // as a hand-edited save might hold
    MergeScene& s = LoadWith(c.layout, {.levelNumber = 2, .tutorialStep = 1, .gold = amount ? c.gold : ""});
    s.Run(0.3f);
    EXPECT_EQ(Shown(&s.dropButton->Owner()), !c.taught);
    EXPECT_EQ(Shown(s.ui.tutorial2Dialog), c.taught);
    EXPECT_EQ(Shown(s.ui.purchaseHand), c.taught);
    EXPECT_TRUE(Shown(&s.ui.purchaseButton->Owner()));
    EXPECT_EQ(save.data.GetTutorial(), 1) << "nothing was done yet";
    if (c.taught) continue;
    s.Buy();  // whatever it does, the drop button stays
    EXPECT_TRUE(Shown(&s.dropButton->Owner()));
    EXPECT_FALSE(Shown(s.ui.tutorial2Dialog));
    EXPECT_EQ(save.data.GetTutorial(), 1);
  }
}

// The drop button is gone from the scene's first frame whenever a level-2 step will take it, so no drop can
// slip in before the step begins; where the step cannot begin it is never taken.
TEST_F(Level2Test, TheDropButtonIsHiddenFromTheFirstFrameWhenTheTutorialWillTakeIt) {
  struct Case {
    int level, step;
    std::string gold;
    bool hidden;
  };
  for (const Case& c : {Case{2, 1, "15", true}, Case{2, 2, "0", true}, Case{2, 1, "5", false}, Case{2, 3, "15", false},
                        Case{3, 1, "15", false}}) {
    SCOPED_TRACE(std::to_string(c.level) + "/" + std::to_string(c.step) + "/" + c.gold);
    MergeScene& s = LoadWith({1, 1, 0, 0, 0, 0}, {.levelNumber = c.level, .tutorialStep = c.step, .gold = c.gold});
    // The scene has run its first two frames; look at every frame up to and past the step's start.
    for (int frame = 2; frame < 16; ++frame) {
      EXPECT_EQ(Shown(&s.dropButton->Owner()), !c.hidden) << "frame " << frame;
      s.rt.StepFrame(kStep);
    }
  }
}

// A ball bought in the moments before the purchase step is due leads straight on to the merge step, and the
// scheduled purchase step then changes nothing: the merge still finishes the tutorial.
TEST_F(Level2Test, APurchaseBeforeThePurchaseStepBeginsLeadsOnToTheMergeStep) {
  MergeScene& s = Level2(1);
  s.Buy();
  ASSERT_EQ(save.data.GetTutorial(), 2);
  s.Run(0.3f);
  EXPECT_EQ(s.ui.tutorialText->text, "MERGE SIMILAR BALLS");
  EXPECT_FALSE(Shown(&s.ui.purchaseButton->Owner()));
  EXPECT_FALSE(Shown(&s.dropButton->Owner()));
  s.DragToSlot(1, 0);
  EXPECT_EQ(save.data.GetTutorial(), 3);
  EXPECT_TRUE(Shown(&s.dropButton->Owner()));
}
