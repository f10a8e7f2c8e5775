// Falling balls against slabs and the last platform, in the real physics world.
#include "ball_world.h"

#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "tower/Damage_Slab_Health.h"
#include "tower/Neutral_Slab_Health.h"

using namespace engine;
using balltest::BallWorld;

namespace {

// What a ball was like at each of its bounces.
struct Bounce {
  double time;
  std::string touched;
  int level, health, total;
  int shapeChangeSounds;
};

struct BallHits : BallWorld {
  std::vector<Bounce> bounces;

  void Watch(SceneObject* ball) {
    auto* controller = ball->GetComponent<BallController>();
    auto* health = ball->GetComponent<BallHealth>();
    controller->HitSlabEvent.Subscribe([this, controller, health](SceneObject* touched, MeshRenderer*) {
      bounces.push_back({rt.Time().time, touched->Name(), controller->GetLevel(), health->getHealthCount(),
                         health->getTotalHealth(), Played(assets::ShapeChangeClip()->name)});
    });
  }
};

TEST_F(BallHits, LevelOneBallBreaksTwoPointSlabInTwoContactsAndFallsOn) {
  SlabHealth* slab = AddSlab<SlabHealth>(2);
  SceneObject* ball = Drop(1);
  Watch(ball);
  ASSERT_TRUE(RunUntil([&] { return slab->getHealthCount() == 0; }, 5));

  ASSERT_EQ(bounces.size(), 1u) << "the breaking contact makes no bounce";
  EXPECT_EQ(bounces[0].health, 2);
  EXPECT_EQ(slab->Owner().Name(), "Dead");
  auto* health = ball->GetComponent<BallHealth>();
  EXPECT_EQ(health->getHealthCount(), 1) << "the ball paid 1 per contact";
  EXPECT_TRUE(ball->ActiveSelf());

  Run(1.0f);
  EXPECT_LT(ball->GetTransform().Position().y, -1.0f) << "the ball fell on through the broken slab";
  EXPECT_EQ(bounces.size(), 1u);
  EXPECT_TRUE(Named("Splash").size() == 1) << "only the first, bouncing contact left a mark";
}

TEST_F(BallHits, LevelFourBallOnDamageSlabBecomesLevelThreeWithSevenPointsSilently) {
  AddSlab<Damage_Slab_Health>(10);
  SceneObject* ball = Drop(4);
  Watch(ball);
  ASSERT_TRUE(RunUntil([&] { return !bounces.empty(); }, 5));

  EXPECT_EQ(bounces[0].level, 3);
  EXPECT_EQ(bounces[0].health, 7);
  EXPECT_EQ(bounces[0].total, 7);
  EXPECT_EQ(bounces[0].shapeChangeSounds, 0);
  for (auto& p : ball->GetComponent<BallLevelController>()->meshChangeParticles) EXPECT_FALSE(p->IsPlaying());
  // The model shown is level 3's.
  EXPECT_EQ(ball->GetComponent<BallLevelController>()->meshFilter->SharedMesh(),
            data.ballDataStructs[2].BallMeshes->Owner().GetComponent<MeshFilter>()->SharedMesh());
}

TEST_F(BallHits, DamageSlabLeavesLevelOneAndTwoBallsAsTheyFitTheRule) {
  struct Case {
    int level, wantLevel, wantHealth;
  };
  // Level 1: untouched by the slab, but pays its own 1. Level 2: demoted to level 1 with 1 hit point.
  for (Case c : {Case{1, 1, 2}, Case{2, 1, 1}}) {
    SCOPED_TRACE(c.level);
    bounces.clear();
    AddSlab<Damage_Slab_Health>(10, -20.0f * c.level);
    SceneObject* ball = Drop(c.level, {0, 1.73f - 20.0f * c.level, scenes::kDropDepth});
    // Below the direction trigger: the ball switches to its falling form on its own after a while.
    ball->GetComponent<BallController>()->LateColliderTrigger(true, 0);
    Watch(ball);
    ASSERT_TRUE(RunUntil([&] { return !bounces.empty(); }, 5));
    EXPECT_EQ(bounces[0].level, c.wantLevel);
    EXPECT_EQ(bounces[0].health, c.wantHealth);
  }
}

TEST_F(BallHits, ImmuneBallKeepsItsHitPointsWhileTheSlabPays) {
  StaticEvents::TutorialEvents.Tutorial1Event.Raise();
  SlabHealth* slab = AddSlab<SlabHealth>(50);
  SceneObject* ball = Drop(1);
  Watch(ball);
  int hitEvents = 0;
  ball->GetComponent<BallHealth>()->HitEvent.Subscribe([&](int, int) { ++hitEvents; });
  ASSERT_TRUE(RunUntil([&] { return bounces.size() >= 4; }, 8));

  EXPECT_EQ(ball->GetComponent<BallHealth>()->getHealthCount(), 3);
  EXPECT_EQ(hitEvents, 0);
  EXPECT_EQ(slab->getHealthCount(), 50 - int(bounces.size()));
}

TEST_F(BallHits, EveryBounceOnTheLastPlatformRaisesWinAndShowsTheCelebration) {
  SceneObject* platform = AddPlatform(0);
  SceneObject* ball = Drop(2);
  Watch(ball);
  ASSERT_TRUE(RunUntil([&] { return bounces.size() >= 3; }, 8));

  EXPECT_EQ(wins, std::vector<float>(bounces.size(), 1.0f));
  EXPECT_TRUE(platform->GetTransform().Children().front()->Owner().ActiveSelf());
  EXPECT_EQ(Played(assets::SurfaceLandClip()->name), int(bounces.size()));
  EXPECT_EQ(ball->GetComponent<BallHealth>()->getHealthCount(), 7) << "the platform costs nothing";
  for (const Bounce& b : bounces) EXPECT_EQ(b.touched, "Last Slab");
}

TEST_F(BallHits, BouncesRiseAboutOneRowAndNeverRestOnASlab) {
  AddSlab<Neutral_Slab_Health>(10);
  SceneObject* ball = Drop(3);
  Watch(ball);
  float highest = -1e9f;
  double lastBounce = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        const float y = ball->GetTransform().Position().y;
        if (bounces.size() >= 2) highest = std::max(highest, y);
        if (!bounces.empty()) lastBounce = bounces.back().time;
        return bounces.size() >= 6;
      },
      10));
  // Impulses of 4.5 to 5.0 on a mass of 1 lift the ball 1.0 to 1.3 m above the point of contact.
  EXPECT_GT(highest, 0.41f + 0.9f);
  EXPECT_LT(highest, 0.41f + 1.45f);
  for (std::size_t i = 1; i < bounces.size(); ++i) {
    EXPECT_GT(bounces[i].time - bounces[i - 1].time, 0.8);
    EXPECT_LT(bounces[i].time - bounces[i - 1].time, 1.15);
  }
  EXPECT_EQ(ball->GetComponent<BallHealth>()->getHealthCount(), 15) << "neutral slabs cost the ball nothing";
}

TEST_F(BallHits, SecondBounceWithinASecondReusesTheFirstMarkAndBurst) {
  Neutral_Slab_Health* slab = AddSlab<Neutral_Slab_Health>(10);
  SceneObject* ball = Drop(2);
  Watch(ball);
  // The weakest bounce (4.5) is in the air for about 0.92 s; the random draw could make it last a second.
  auto* body = ball->GetComponent<PhysicsBody>();
  ball->GetComponent<BallController>()->HitSlabEvent.Subscribe([body](SceneObject*, MeshRenderer*) { body->SetVelocity({0, 4.5f, 0}); });
  ASSERT_TRUE(RunUntil([&] { return bounces.size() >= 2; }, 6));
  ASSERT_LT(bounces[1].time - bounces[0].time, 1.0) << "the second bounce comes within a second";
  std::vector<SceneObject*> marks = Named("Splash");
  std::vector<SceneObject*> bursts = Named("Splash Burst");
  ASSERT_EQ(marks.size(), 1u);
  ASSERT_EQ(bursts.size(), 1u);
  SceneObject* mark = marks[0];
  EXPECT_EQ(mark->Parent()->Parent(), &slab->Owner()) << "laid on the touched part";
  EXPECT_NEAR(mark->GetTransform().LocalPosition().y, 0.268f, 1e-4f);
  EXPECT_FLOAT_EQ(mark->GetComponent<SpriteRenderer>()->color.w, 0.1f) << "each bounce restarts the fade";
  testsupport::ExpectNear(mark->GetTransform().LocalEulerAngles(), {90, 0, 0}, 1e-3f);
  EXPECT_EQ(bursts[0]->GetComponent<ParticleSystem>()->main.startColor,
            data.ballDataStructs[1].BallMeshes->SharedMaterial()->color);
  EXPECT_TRUE(bursts[0]->GetComponent<ParticleSystem>()->IsPlaying());

  ball->GetComponent<BallHealth>()->Die();
  Run(3.1f);
  EXPECT_NEAR(mark->GetComponent<SpriteRenderer>()->color.w, 0.0f, 1e-4f) << "faded out after 3 s";
}

TEST_F(BallHits, ContactsInTheIgnoreWindowAfterABounceAreIgnored) {
  // Two slabs in the same place: the ball enters both in one step, and only the first contact counts.
  SlabHealth* a = AddSlab<SlabHealth>(20);
  SlabHealth* b = AddSlab<SlabHealth>(20);
  SceneObject* ball = Drop(1);
  Watch(ball);
  ASSERT_TRUE(RunUntil([&] { return !bounces.empty(); }, 5));
  Run(0.1f);
  EXPECT_EQ(bounces.size(), 1u);
  EXPECT_EQ(a->getHealthCount() + b->getHealthCount(), 39);
  EXPECT_EQ(ball->GetComponent<BallHealth>()->getHealthCount(), 2);
}

TEST_F(BallHits, DirectionTriggerCentresTheBallAndSwitchesItToItsFallingForm) {
  struct Case {
    float x;
    bool kept;
  };
  const Case cases[] = {{-0.04f, true}, {0.04f, true}, {0.0f, true}, {0.0401f, false}, {-1.5f, false}, {2.5f, false}};
  std::vector<SceneObject*> balls;
  // One above the other, so that the solid balls never touch before they switch.
  float y = 1.0f;
  // A ball that already moves sideways stops doing so once its axes are frozen.
  SceneObject* moving = Drop(1, {-2.0f, y, scenes::kDropDepth});
  for (const Case& c : cases) balls.push_back(Drop(1, {c.x, y += 0.42f, scenes::kDropDepth}));
  moving->GetComponent<PhysicsBody>()->SetVelocity({3, 0, -2});
  rt.RunFrames(3, balltest::kFrame);

  for (std::size_t i = 0; i < balls.size(); ++i) {
    SCOPED_TRACE(cases[i].x);
    SceneObject* ball = balls[i];
    const float x = ball->GetTransform().Position().x;
    if (cases[i].kept)
      EXPECT_EQ(x, cases[i].x);
    else
      EXPECT_TRUE(x >= -0.04f && x <= 0.05f) << x;
    EXPECT_EQ(ball->Name(), "BA");
    auto* sphere = ball->GetComponent<SphereCollider>();
    EXPECT_TRUE(sphere->IsTrigger());
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.05f);
    EXPECT_FLOAT_EQ(sphere->Center().y, -0.05f);
    EXPECT_EQ(ball->Layer(), Layers::NameToLayer("Ball"));
  }
  ASSERT_TRUE(moving->GetComponent<SphereCollider>()->IsTrigger());
  const glm::vec3 before = moving->GetTransform().Position();
  Run(0.5f);
  const glm::vec3 after = moving->GetTransform().Position();
  EXPECT_FLOAT_EQ(after.x, before.x);
  EXPECT_FLOAT_EQ(after.z, before.z);
  EXPECT_LT(after.y, before.y - 0.5f) << "it still falls";

  // A second entry of a marked ball changes nothing.
  moving->GetTransform().SetPosition({1.0f, 1.73f, scenes::kDropDepth});
  parts.directionTrigger->TriggerEnterEvent.Raise(moving);
  EXPECT_EQ(moving->GetTransform().Position().x, 1.0f);
}

TEST_F(BallHits, BallThatMissesTheDirectionTriggerStillEnds) {
  // Dropped far to the side onto a solid ledge, outside the direction trigger: it would rest there for ever.
  SceneObject* ledge = rt.CreateObject("ledge");
  ledge->GetTransform().SetPosition({10, 0, 0});
  ledge->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 2});
  SceneObject* ball = Drop(1, {10, 1, 0});
  ASSERT_TRUE(RunUntil([&] { return !ball->ActiveSelf(); }, 12));
  EXPECT_EQ(losses, std::vector<float>{0.75f});
  EXPECT_TRUE(parts.spawner->balls.empty());
}

}  // namespace
