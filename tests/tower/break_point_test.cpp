// Break points release their row once, for balls only, and walk the camera down; the drag rotation
// lives from game start to the first outcome.
#include "bus/GenericTriggerEnter.h"
#include "bus/Tags.h"
#include "platform/gesture/FingerUpdate.h"
#include "platform/gesture/ManualRotation.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tower/Currency_Slab_Health.h"
#include "tower/HelixRotation.h"
#include "view/CameraController.h"

#include "support/tower_world.h"

#include <cmath>

using namespace engine;
using towertest::Record;
using towertest::SlabsOf;
using towertest::TowerWorld;

namespace {

struct BreakPointFixture : ::testing::Test {
  BreakPointFixture() {
    cam = world.AddCamera();
    world.BuildTower(Record(5, 3, 50, 6, 2, 10, 10, 10, 300));
    StaticEvents::StartGameEvent.Raise();
    follow = cam->Owner().GetComponent<CameraController>();
    ball = world.rt.CreateObject("Ball");
    ball->SetTag(Tags::Ball);
    world.audio->ClearHistory();
  }

  Slab_Break_Point* BreakPoint(std::size_t i) const { return world.Builder().BreakPoints()[i].Get(); }
  static void Enter(Slab_Break_Point* bp, SceneObject* other) {
    bp->Owner().GetComponent<GenericTriggerEnter>()->TriggerEnterEvent.Raise(other);
  }
  std::size_t BreakSounds() const {
    std::size_t n = 0;
    for (const auto& p : world.audio->History()) n += p.clipName == "break point";
    return n;
  }

  TowerWorld world;
  Camera* cam = nullptr;
  CameraController* follow = nullptr;
  SceneObject* ball = nullptr;
};

TEST_F(BreakPointFixture, FiresOnceAndOnlyForBalls) {
  Slab_Break_Point* bp = BreakPoint(0);
  SceneObject* row = world.Rows()[0];
  SceneObject* fallingSlab = world.rt.CreateObject("Dead");
  fallingSlab->SetTag(Tags::Un);
  Enter(bp, fallingSlab);
  Enter(bp, nullptr);
  EXPECT_FALSE(bp->Stop);
  EXPECT_EQ(follow->target.Get(), row);
  EXPECT_EQ(BreakSounds(), 0u);

  Enter(bp, ball);
  EXPECT_TRUE(bp->Stop);
  for (SlabHealth* s : SlabsOf(*row)) EXPECT_EQ(s->Owner().Tag(), Tags::Un) << "released, gaps too";
  EXPECT_EQ(follow->target.Get(), world.Rows()[1]);
  EXPECT_EQ(BreakSounds(), 1u);

  // A second ball changes nothing.
  follow->target = row;
  SceneObject* second = world.rt.CreateObject("Ball 2");
  second->SetTag(Tags::Ball);
  Enter(bp, second);
  EXPECT_EQ(follow->target.Get(), row);
  EXPECT_EQ(BreakSounds(), 1u);

  world.rt.RunSeconds(0.5f);
  for (SlabHealth* s : SlabsOf(*row)) EXPECT_TRUE(false) << s->Owner().Name() << " stayed in its row";
}

TEST_F(BreakPointFixture, CameraTargetWalksDownARowPerBreakPoint) {
  const auto& list = world.Builder().HelixList();
  for (std::size_t j = 0; j + 1 < list.size(); ++j) {
    Enter(BreakPoint(j), ball);
    EXPECT_EQ(follow->target.Get(), list[j + 1].Get()) << "after break point " << j;
  }
  EXPECT_EQ(follow->target.Get(), world.Platform()) << "the lowest row hands over to the platform";
  Slab_Break_Point* platformBreak = BreakPoint(list.size() - 1);
  follow->target = list[0];
  Enter(platformBreak, ball);
  EXPECT_EQ(follow->target.Get(), list[0].Get()) << "the platform's break point never fires";
  EXPECT_EQ(BreakSounds(), list.size() - 1);
  EXPECT_EQ(world.Platform()->Tag(), Tags::Win);
}

TEST_F(BreakPointFixture, RowOfSlabsThatDiedByHitsStillSoundsAndMovesTheCamera) {
  SceneObject* row = world.Rows()[1];
  for (SlabHealth* s : SlabsOf(*row)) {
    s->Owner().SetActive(true);
    s->DoDamage(1000, ball);
  }
  Enter(BreakPoint(1), ball);
  EXPECT_EQ(follow->target.Get(), world.Rows()[2]);
  EXPECT_EQ(BreakSounds(), 1u);
}

TEST_F(BreakPointFixture, SoundFollowsTheSoundSwitch) {
  world.data.setting.setting.Sound = false;
  Enter(BreakPoint(0), ball);
  EXPECT_EQ(BreakSounds(), 0u);
  EXPECT_EQ(follow->target.Get(), world.Rows()[1]);
}

TEST_F(BreakPointFixture, ReleasedGoldenRowStaysHittable) {
  SceneObject* lowest = world.Rows().back();
  Enter(BreakPoint(world.Rows().size() - 1), ball);
  world.rt.RunSeconds(0.3f);
  const auto slabs = SlabsOf(*lowest);
  ASSERT_FALSE(slabs.empty());
  for (SlabHealth* s : slabs) {
    ASSERT_NE(dynamic_cast<Currency_Slab_Health*>(s), nullptr);
    for (auto& r : s->mesh) EXPECT_FALSE(r->Enabled());
  }
  int gold = 0;
  auto id = StaticEvents::CurrencyEvent.AddCurrency.Subscribe([&](int amount, SceneObject*, float) { gold += amount; });
  auto* part = slabs[0]->mesh[0]->Owner().GetComponent<IDamage>();
  part->DoDamage(1, ball);
  StaticEvents::CurrencyEvent.AddCurrency.Unsubscribe(id);
  EXPECT_EQ(gold, 1);
}

// A real ball dropped through the first row's gap: the trigger under the row catches it and the row goes.
TEST_F(BreakPointFixture, FallingBallThroughTheGapFiresTheRowsBreakPoint) {
  SceneObject* row = world.Rows()[0];
  SlabHealth* gap = SlabsOf(*row)[0];
  ASSERT_FALSE(gap->Owner().ActiveSelf());
  SceneObject* drop = world.rt.CreateObject("Falling Ball");
  drop->SetActive(false);
  drop->SetTag(Tags::Ball);
  const float heading = glm::radians(3 * 11.25f);  // the middle of the six-part gap
  drop->GetTransform().SetPosition({1.08f * std::sin(heading), 1.5f, 1.08f * std::cos(heading)});
  drop->AddComponent<SphereCollider>()->SetRadius(0.15f);
  drop->AddComponent<PhysicsBody>()->SetVelocity({0, -12, 0});  // fast: one physics step covers 0.24
  drop->SetActive(true);
  for (int f = 0; f < 30 && !BreakPoint(0)->Stop; ++f) world.rt.StepFrame(1.0f / 60.0f);
  EXPECT_TRUE(BreakPoint(0)->Stop);
  EXPECT_FALSE(BreakPoint(1)->Stop);
  EXPECT_EQ(follow->target.Get(), world.Rows()[1]);
}

TEST_F(BreakPointFixture, DragRotationLivesFromGameStartToTheFirstOutcome) {
  SceneObject* helix = world.scene.helixParent;
  auto* spin = helix->GetComponent<ManualRotation>();
  auto* finger = helix->GetComponent<FingerUpdate>();
  EXPECT_TRUE(spin->Enabled()) << "the start event in the fixture switched it on";
  EXPECT_TRUE(finger->Enabled());

  StaticEvents::WinEvent.Raise(1.0f);
  EXPECT_FALSE(spin->Enabled()) << "off at once";
  StaticEvents::WinEvent.Raise(1.0f);  // raised again in the same frame
  StaticEvents::LoseEvent.Raise(0.75f);
  world.rt.StepFrame(1.0f / 60.0f);
  EXPECT_EQ(helix->GetComponent<ManualRotation>(), nullptr);
  EXPECT_EQ(helix->GetComponent<FingerUpdate>(), nullptr);
  StaticEvents::LoseEvent.Raise(0.75f);
  StaticEvents::StartGameEvent.Raise();
  world.rt.StepFrame(1.0f / 60.0f);
  EXPECT_EQ(helix->GetComponent<ManualRotation>(), nullptr);
}

TEST(HelixRotation, OffUntilPlayStartsByDropOrTutorial) {
  for (bool tutorial : {false, true}) {
    TowerWorld world;
    world.BuildTower(Record(3, 3, 50, 6, 2, 10, 10, 10, 300));
    auto* spin = world.scene.helixParent->GetComponent<ManualRotation>();
    auto* finger = world.scene.helixParent->GetComponent<FingerUpdate>();
    EXPECT_FALSE(spin->Enabled());
    EXPECT_FALSE(finger->Enabled());
    if (tutorial) StaticEvents::TutorialEvents.TutorialGameEvent.Raise();
    else StaticEvents::StartGameEvent.Raise();
    EXPECT_TRUE(spin->Enabled());
    EXPECT_TRUE(finger->Enabled());
  }
}

}  // namespace
