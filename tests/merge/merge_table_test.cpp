// Picking, dragging, releasing, slot capture and merges, driven through the pointer over the real table.
#include "merge_world.h"

#include "bus/GenericTriggerStay.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "support/glm_expect.h"

#include <algorithm>
#include <set>

using namespace mergetest;
using scenes::merge::SlotPosition;
using testsupport::ExpectNear;

namespace {

using Layout = std::vector<std::int32_t>;

engine::MeshPtr ModelMesh(const BallData_Asset& balls, int level) {
  return balls.ballDataStructs[std::size_t(level - 1)].BallMeshes->Owner().GetComponent<engine::MeshFilter>()->SharedMesh();
}

TEST_F(MergeTest, ReleaseOverAnEmptySlotMovesTheBallAndTheLayoutAtOnce) {
  MergeScene& s = LoadWith({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Mergeable* ball = s.BallIn(0);
  ASSERT_NE(ball, nullptr);

  s.Pointer().Down(s.ScreenOf(SlotPosition(0)));
  s.rt.StepFrame(kStep);
  EXPECT_EQ(s.Table().SelectedObject.Get(), ball);
  EXPECT_TRUE(ball->Owner().CompareTag(Tags::Un));
  s.Pointer().Move(s.ScreenOf(SlotPosition(3)));
  s.rt.StepFrame(kStep);
  ExpectNear(ball->GetTransform().Position(), SlotPosition(3), 1e-3f);
  EXPECT_EQ(s.Levels(), (std::vector<int>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "a held ball is never captured";

  s.Pointer().Up(s.ScreenOf(SlotPosition(3)));
  s.rt.StepFrame(kStep);  // the release and the next physics step
  EXPECT_EQ(s.Levels(), (std::vector<int>{0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.Table().positionsData.Level, (Layout{0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(save.Layout().Level, (Layout{0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0})) << "saved at once";
  EXPECT_EQ(ball->State(), Mergeable::BallState::Resting);
  EXPECT_EQ(ball->Index, 3);
  EXPECT_FALSE(engine::tween::IsTweening(ball->GetTransform())) << "the return stops";
  s.Run(1.0f);
  ExpectNear(ball->GetTransform().Position(), SlotPosition(3), 1e-4f);
  EXPECT_EQ(s.Table().BallList[0].Get(), ball) << "BallList keeps the slot the ball was made in";
  EXPECT_EQ(s.Table().IsSlotAvailable(), 0);
}

TEST_F(MergeTest, TwoLevelTwoBallsMakeOneLevelThreeBallInTheRestingBallsSlot) {
  MergeScene& s = LoadWith({2, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {.levelNumber = 7});
  Mergeable* resting = s.BallIn(0);
  int merges = 0;
  engine::SceneObject* merged = nullptr;
  auto id = StaticEvents::MergeEvent.Subscribe([&](engine::SceneObject* o) { ++merges, merged = o; });

  s.DragToSlot(2, 0);
  StaticEvents::MergeEvent.Unsubscribe(id);
  s.rt.StepFrame(kStep);

  EXPECT_EQ(s.Levels(), (std::vector<int>{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(save.Layout().Level, (Layout{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.BallIn(0), resting);
  EXPECT_EQ(merges, 1);
  EXPECT_EQ(merged, &resting->Owner());
  EXPECT_EQ(s.DesignEvents("Merge_7"), 1);
  EXPECT_EQ(s.Table().BallList[2].Get(), nullptr) << "the released ball is destroyed";
  EXPECT_EQ(resting->Owner().GetComponent<engine::MeshFilter>()->SharedMesh(), ModelMesh(balls, 3));
  engine::ParticleSystem* effect = s.table.mergeParticles;
  EXPECT_EQ(effect->Owner().Parent(), &resting->Owner());
  EXPECT_TRUE(effect->IsPlaying());
  EXPECT_EQ(s.Table().IsSlotAvailable(), 1);
}

// A released ball touching two equal resting balls at once: the stays of one step arrive in any order, and
// only one of the two absorbs it.
TEST_F(MergeTest, ThreeEqualBallsOverlappingMakeExactlyOneMerge) {
  struct Case {
    Layout layout;
    int from, left;  // released from `from` between slots left and left + 1
  };
  for (const Case& c : {Case{{1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 3, 0}, Case{{0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0}, 5, 2}, Case{{1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 0, 2}}) {
    SCOPED_TRACE(::testing::PrintToString(c.layout));
    MergeScene& s = LoadWith(c.layout);
    const glm::vec3 between = (SlotPosition(c.left) + SlotPosition(c.left + 1)) * 0.5f;
    s.DragTo(c.from, between);
    s.Run(1.0f);
    std::vector<int> levels = s.Levels();
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ(levels, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}));
    EXPECT_EQ(s.DesignEvents("Merge_4"), 1);
    const std::vector<int> now = s.Levels();
    EXPECT_EQ(s.Table().positionsData.Level, Layout(now.begin(), now.end()));
    EXPECT_EQ(save.Layout(), s.Table().positionsData);
  }
}

TEST_F(MergeTest, ReleaseOntoAnotherLevelReturnsTheBallToWhereItWasMadeInHalfASecond) {
  MergeScene& s = LoadWith({1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  Mergeable* ball = s.BallIn(0);
  s.DragToSlot(0, 1);
  const glm::vec3 releasedAt = ball->GetTransform().Position();
  ExpectNear(releasedAt, SlotPosition(1), 0.05f);
  EXPECT_EQ(ball->State(), Mergeable::BallState::Returning);
  EXPECT_TRUE(ball->Owner().CompareTag(Tags::Pick));

  s.Run(0.24f);
  const glm::vec3 mid = ball->GetTransform().Position();
  EXPECT_GT(mid.x, SlotPosition(0).x + 0.05f);
  EXPECT_LT(mid.x, releasedAt.x - 0.05f);
  s.Run(0.3f);
  ExpectNear(ball->GetTransform().Position(), SlotPosition(0), 1e-4f);
  EXPECT_EQ(ball->State(), Mergeable::BallState::Resting);
  EXPECT_EQ(s.Levels(), (std::vector<int>{1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.DesignEvents("Merge_4"), 0);
}

// A ball that moved to another slot and is then released without a target goes back where it was made while
// that spot is free (the slot there takes it); where another ball lies there now, it glides straight to its
// own slot. Either way it never jumps: no step between frames is longer than the glide's own.
TEST_F(MergeTest, AReleasedBallThatMovedSlotsGoesBackWithoutAJump) {
  struct Case {
    const char* what;
    bool spotTaken;  // a ball is bought into the emptied slot 0 before the release
    int endSlot;
    std::vector<int> levels;
  };
  const Case cases[] = {
      {"made-in spot free", false, 0, {2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"made-in spot taken", true, 2, {1, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MergeScene& s = LoadWith({2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {.gold = "50"});
    Mergeable* ball = s.BallIn(0);
    ASSERT_NE(ball, nullptr);
    s.DragToSlot(0, 2);
    s.Run(0.1f);
    ASSERT_EQ(s.BallIn(2), ball);
    if (c.spotTaken) {
      s.Buy();
      ASSERT_EQ(s.LevelIn(0), 1);
    }
    s.DragTo(2, SlotPosition(1));  // onto the level-3 ball: no merge, no free slot under the finger
    ASSERT_EQ(ball->State(), Mergeable::BallState::Returning);

    float longestStep = 0;
    glm::vec3 last = ball->GetTransform().Position();
    for (int frame = 0; frame < 60; ++frame) {
      s.rt.StepFrame(kStep);
      const glm::vec3 now = ball->GetTransform().Position();
      longestStep = std::max(longestStep, glm::distance(now, last));
      last = now;
    }
    ExpectNear(ball->GetTransform().Position(), SlotPosition(c.endSlot), 1e-4f);
    EXPECT_EQ(ball->State(), Mergeable::BallState::Resting);
    EXPECT_EQ(s.BallIn(c.endSlot), ball);
    EXPECT_EQ(s.Levels(), c.levels);
    EXPECT_EQ(s.Table().positionsData.Level, Layout(c.levels.begin(), c.levels.end()));
    // A free slot that takes the ball on its way snaps it onto its origin as the capture does: that step
    // is at most the ball's reach into the slot's volume; a glide moves 0.46 in 0.5 s.
    EXPECT_LT(longestStep, c.spotTaken ? 0.03f : 0.4f);
  }
}

TEST_F(MergeTest, TwoBallsOfTheTopLevelDoNotMerge) {
  MergeScene& probe = Load({.build = false});
  const int highest = probe.Table().HighestLevel();
  ASSERT_GT(highest, 1);
  MergeScene& s = LoadWith({highest, highest, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  s.DragToSlot(1, 0);
  s.Run(1.0f);
  EXPECT_EQ(s.Levels(), (std::vector<int>{highest, highest, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  ExpectNear(s.BallIn(1)->GetTransform().Position(), SlotPosition(1), 1e-4f);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 0u) << "no model beyond the top is asked for";

  // One level below the top still merges, into the top.
  MergeScene& t = LoadWith({highest - 1, highest - 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  t.DragToSlot(1, 0);
  EXPECT_EQ(t.Levels(), (std::vector<int>{highest, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// The shared effect rides on a ball after its merge; when that ball is absorbed in turn, the effect stays in
// the scene and shows the next merge.
TEST_F(MergeTest, TheMergeEffectSurvivesTheBallThatCarriedIt) {
  MergeScene& s = LoadWith({1, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  s.DragToSlot(1, 0);
  engine::ParticleSystem* effect = s.table.mergeParticles;
  ASSERT_EQ(effect->Owner().Parent(), &s.BallIn(0)->Owner());

  s.DragToSlot(0, 2);  // the level-2 ball carrying the effect is absorbed by the other level-2 ball
  s.Run(0.1f);
  engine::Ref<engine::ParticleSystem> alive(effect);
  ASSERT_TRUE(alive);
  EXPECT_EQ(s.Levels(), (std::vector<int>{0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(effect->Owner().Parent(), &s.BallIn(2)->Owner());
  EXPECT_TRUE(effect->IsPlaying());
}

// Each resting ball lies in its own slot's volume and in no other, whatever its model; neighbours never touch.
TEST_F(MergeTest, RestingBallsLieInTheirOwnSlotsVolumeOnly) {
  MergeScene& probe = Load({.build = false});
  const int top = probe.Table().HighestLevel();
  // Both rows full: every slot has neighbours beside it, and those of the first row one behind.
  const Layout full{1, top, 2, top, top - 1, 3, top, 3, top - 1, 1, top, 2};
  MergeScene& s = LoadWith(full);
  std::vector<std::set<engine::SceneObject*>> seen(scenes::merge::kSlotCount);
  for (int i = 0; i < scenes::merge::kSlotCount; ++i)
    s.Slot(i).genericTrigger->TriggerStayEvent.Subscribe(
        [&seen, i](engine::SceneObject* o) { seen[std::size_t(i)].insert(o); });
  s.Run(0.2f);
  for (int i = 0; i < scenes::merge::kSlotCount; ++i)
    EXPECT_EQ(seen[std::size_t(i)], (std::set<engine::SceneObject*>{&s.BallIn(i)->Owner()})) << "slot " << i;
  EXPECT_EQ(s.Levels(), std::vector<int>(full.begin(), full.end()));
}

TEST_F(MergeTest, PressesThatPickNothingChangeNothing) {
  MergeScene& s = LoadWith({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  // Over an empty slot, and above the table where only the tower is.
  for (glm::vec3 p : {SlotPosition(2), SlotPosition(0) + glm::vec3(0, 1.5f, 0)}) {
    s.Pointer().Down(s.ScreenOf(p));
    s.rt.StepFrame(kStep);
    EXPECT_EQ(s.Table().SelectedObject.Get(), nullptr);
    s.Pointer().Up(s.ScreenOf(p));
    s.rt.StepFrame(kStep);
  }
  // Once the level is decided the table no longer answers.
  s.setting.GameStatus = GameSetting::Status::GameOver;
  s.DragToSlot(0, 3);
  EXPECT_EQ(s.Levels(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(s.BallIn(0)->State(), Mergeable::BallState::Resting);
}

// The drop sends each slot's ball in slot order: also a ball that left the slot it was made in, after a new
// ball took that slot's BallList entry.
TEST_F(MergeTest, TheDropSendsEveryBallOnTheTableInSlotOrder) {
  MergeScene& s = LoadWith({2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {.gold = "100"});
  Mergeable* moved = s.BallIn(0);
  s.DragToSlot(0, 4);
  s.Buy();
  Mergeable* bought = s.BallIn(0);
  ASSERT_NE(bought, nullptr);
  EXPECT_EQ(s.Table().BallList[0].Get(), bought);
  EXPECT_EQ(s.Table().TableBalls(), (std::vector<Mergeable*>{bought, moved}));

  for (Mergeable* m : s.Table().TableBalls())
    m->SpawnMyBall(&m->Owner(), {m->GetTransform().Position().x, m->GetTransform().Position().y, -1.082f}, m->Level,
                   0.15f);
  s.Run(0.3f);
  EXPECT_FALSE(moved->Owner().ActiveSelf());
  EXPECT_FALSE(bought->Owner().ActiveSelf());
  EXPECT_EQ(s.Table().IsSlotAvailable(), 1) << "sent-off balls keep their slots";
  EXPECT_EQ(save.Layout().Level, (Layout{1, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
