// A falling ball's level over its life: the damage it deals and pays at every level, the level it falls to as
// its hit points go (with the shape-change sound and particles), the model at death, a death in the middle of
// a contact, the bounce clip of the ball's own level, and splash marks on the last platform.
#include "ball_world.h"

#include "balls/BallFormulas.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "tower/Damage_Slab_Health.h"

#include <algorithm>

using namespace engine;
using balltest::BallWorld;

namespace {

int FullHitPoints(int level) { return (2 << level) - 1; }
int DamageOf(int level) { return level < 4 ? 1 : 1 << (level - 3); }

struct BallLevels : BallWorld {
  std::vector<double> bounceTimes;

  void CountBounces(SceneObject* ball) {
    ball->GetComponent<BallController>()->HitSlabEvent.Subscribe(
        [this](SceneObject*, MeshRenderer*) { bounceTimes.push_back(rt.Time().time); });
  }
  int ShapeChanges() const { return Played(assets::ShapeChangeClip()->name); }
  // The ball level of each bounce clip played so far, in order.
  std::vector<int> BounceClipLevels() const {
    std::vector<int> levels;
    for (const auto& record : audio->History())
      for (int level = 1; level <= data.HighestLevel(); ++level)
        for (const auto& clip : assets::BounceClips(level))
          if (clip->name == record.clipName) levels.push_back(level);
    return levels;
  }
  MeshPtr ModelOf(int level) const {
    return data.ballDataStructs[std::size_t(level - 1)].BallMeshes->Owner().GetComponent<MeshFilter>()->SharedMesh();
  }
  MeshPtr ShownModel(SceneObject* ball) const {
    return ball->GetComponent<BallLevelController>()->meshFilter->SharedMesh();
  }
  bool ChangeParticlesPlaying(SceneObject* ball) const {
    bool playing = false;
    for (auto& p : ball->GetComponent<BallLevelController>()->meshChangeParticles) playing |= p->IsPlaying();
    return playing;
  }
};

// First contact of a fresh ball of every level with a plain slab and with a damage slab: the ball deals
// D = 1 up to level 3 and 2^(L-3) above, pays D itself on the plain slab, and the damage slab instead
// restarts it one level lower with 2^(L-1) - 1 hit points and takes nothing.
TEST_F(BallLevels, EveryLevelDealsAndPaysItsDamageOnItsFirstContact) {
  struct Case {
    int level;
    bool damageSlab;
  };
  std::vector<Case> cases;
  for (int level : {1, 3, 4, 5, 6, 7, 8}) cases.push_back({level, false});
  for (int level : {4, 5, 8}) cases.push_back({level, true});
  ASSERT_GE(data.HighestLevel(), 8);
  float y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.damageSlab ? " on a damage slab" : " on a plain slab"));
    y -= 20.0f;  // each case far below the last, with its own slab
    SlabHealth* slab = c.damageSlab ? AddSlab<Damage_Slab_Health>(1000, y) : AddSlab<SlabHealth>(1000, y);
    SceneObject* ball = Drop(c.level, {0, y + 1.73f, scenes::kDropDepth});
    ball->GetComponent<BallController>()->LateColliderTrigger(true, 0);
    bounceTimes.clear();
    CountBounces(ball);
    ASSERT_TRUE(RunUntil([&] { return !bounceTimes.empty(); }, 5));

    auto* health = ball->GetComponent<BallHealth>();
    auto* controller = ball->GetComponent<BallController>();
    if (c.damageSlab) {
      EXPECT_EQ(slab->getHealthCount(), 1000);
      EXPECT_EQ(controller->GetLevel(), c.level - 1);
      EXPECT_EQ(health->getHealthCount(), (1 << (c.level - 1)) - 1);
    } else {
      EXPECT_EQ(slab->getHealthCount(), 1000 - DamageOf(c.level));
      EXPECT_EQ(controller->GetLevel(), c.level) << "one contact never costs a level";
      EXPECT_EQ(health->getHealthCount(), FullHitPoints(c.level) - DamageOf(c.level));
    }
    EXPECT_EQ(health->BallDamageFactor(), DamageOf(controller->GetLevel()));
    ball->SetActive(false);
  }
  EXPECT_EQ(ShapeChanges(), 0) << "neither a first hit nor a demotion by a damage slab makes the sound";
}

// Hit points that fall below what the level needs drop the ball to the level the rule gives, once, with the
// shape-change sound and particles and the lower level's model and damage.
TEST_F(BallLevels, FallingHitPointsDropTheLevelWithTheShapeChange) {
  struct Case {
    int level, damage, wantLevel;
  };
  const Case cases[] = {{4, 15, 4}, {4, 16, 3}, {5, 31, 5}, {5, 32, 4}, {5, 56, 3}, {6, 64, 5}, {8, 300, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + " less " + std::to_string(c.damage));
    audio->ClearHistory();
    SceneObject* ball = Drop(c.level);
    auto* health = ball->GetComponent<BallHealth>();
    EXPECT_FALSE(health->DoDamage(c.damage, nullptr));
    const bool dropped = c.wantLevel != c.level;
    EXPECT_EQ(ball->GetComponent<BallController>()->GetLevel(), c.wantLevel);
    EXPECT_EQ(ball->GetComponent<BallLevelController>()->lastLevel, c.wantLevel);
    EXPECT_EQ(ShownModel(ball), ModelOf(c.wantLevel));
    EXPECT_EQ(health->BallDamageFactor(), DamageOf(c.wantLevel));
    EXPECT_EQ(ShapeChanges(), dropped ? 1 : 0);
    EXPECT_EQ(ChangeParticlesPlaying(ball), dropped);
    ball->SetActive(false);
  }
}

// The same drop through a real contact: the bounce that costs the level sounds with the new level's clips.
TEST_F(BallLevels, AContactThatCostsALevelShowsItAndBouncesWithTheNewLevelsClip) {
  SlabHealth* slab = AddSlab<SlabHealth>(100);
  SceneObject* ball = Drop(4);
  auto* health = ball->GetComponent<BallHealth>();
  health->DoDamage(15, nullptr);  // 16 left: still level 4
  ASSERT_EQ(ball->GetComponent<BallController>()->GetLevel(), 4);
  audio->ClearHistory();
  CountBounces(ball);
  ASSERT_TRUE(RunUntil([&] { return !bounceTimes.empty(); }, 5));
  EXPECT_EQ(slab->getHealthCount(), 98) << "dealt at level 4";
  EXPECT_EQ(health->getHealthCount(), 14);
  EXPECT_EQ(ball->GetComponent<BallController>()->GetLevel(), 3);
  EXPECT_EQ(ShownModel(ball), ModelOf(3));
  EXPECT_EQ(ShapeChanges(), 1);
  EXPECT_TRUE(ChangeParticlesPlaying(ball));
  EXPECT_EQ(BounceClipLevels(), std::vector<int>{3});
}

// Every bounce on a slab plays one of the clips of the level the ball has at that moment.
TEST_F(BallLevels, TheBounceClipComesFromTheBallsOwnLevel) {
  struct Case {
    int level;
    bool damageSlab;
    int clipLevel;
  };
  const Case cases[] = {{1, false, 1}, {2, false, 2}, {5, false, 5}, {8, false, 8}, {4, true, 3}, {2, true, 1}};
  float y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.level) + (c.damageSlab ? " on a damage slab" : " on a plain slab"));
    y -= 20.0f;
    if (c.damageSlab) AddSlab<Damage_Slab_Health>(1000, y);
    else AddSlab<SlabHealth>(1000, y);
    audio->ClearHistory();
    SceneObject* ball = Drop(c.level, {0, y + 1.73f, scenes::kDropDepth});
    ball->GetComponent<BallController>()->LateColliderTrigger(true, 0);
    bounceTimes.clear();
    CountBounces(ball);
    const std::size_t bounces = c.damageSlab ? 1 : 3;
    ASSERT_TRUE(RunUntil([&] { return bounceTimes.size() >= bounces; }, 8));
    const std::vector<int> levels = BounceClipLevels();
    EXPECT_EQ(levels.size(), bounceTimes.size());
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), c.clipLevel);
    // A plain slab costs these balls no level in three contacts; a damage slab takes one on each.
    if (!c.damageSlab) {
      EXPECT_EQ(levels, std::vector<int>(levels.size(), c.clipLevel));
    }
    ball->SetActive(false);
  }
}

// At death the hit event carries 0 hit points: the model changes once more (to level 2, or to 1 from level 2)
// with the shape-change sound, just before the ball disappears.
TEST_F(BallLevels, DeathShowsTheLowestModelItsLevelFallsTo) {
  struct Case {
    int level, modelAtDeath;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 2}, Case{5, 2}, Case{8, 2}}) {
    SCOPED_TRACE(c.level);
    audio->ClearHistory();
    SceneObject* ball = Drop(c.level);
    EXPECT_TRUE(ball->GetComponent<BallHealth>()->DoDamage(100000, nullptr));
    EXPECT_FALSE(ball->ActiveSelf());
    EXPECT_TRUE(ball->CompareTag(Tags::Un));
    EXPECT_EQ(ShownModel(ball), ModelOf(c.modelAtDeath));
    EXPECT_EQ(ball->GetComponent<BallController>()->GetLevel(), c.modelAtDeath);
    EXPECT_EQ(ShapeChanges(), c.modelAtDeath == c.level ? 0 : 1);
    EXPECT_EQ(Played(assets::BallDeathClip()->name), 1);
  }
}

// A ball that dies on its contact still deals its damage: a slab that survives it is bounced on (velocity,
// impulse, bounce sound) by the now hidden ball, which lays no mark; a slab that breaks under it falls away.
TEST_F(BallLevels, ABallDyingMidContactStillDamagesTheSlab) {
  struct Case {
    int level, hitPoints;  // the ball's level and the slab's hit points
    bool slabBreaks;
  };
  float y = 0;
  for (const Case& c : {Case{1, 10, false}, Case{3, 10, false}, Case{1, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.level) + " on " + std::to_string(c.hitPoints));
    y -= 20.0f;
    SlabHealth* slab = AddSlab<SlabHealth>(c.hitPoints, y);
    SceneObject* ball = Drop(c.level, {0, y + 1.73f, scenes::kDropDepth});
    ball->GetComponent<BallController>()->LateColliderTrigger(true, 0);
    auto* health = ball->GetComponent<BallHealth>();
    health->DoDamage(FullHitPoints(c.level) - 1, nullptr);  // one hit point left
    const int levelBefore = ball->GetComponent<BallController>()->GetLevel();
    ASSERT_LE(levelBefore, 2) << "one hit point is shown as level 1 or 2";
    const std::size_t marksBefore = Named("Splash").size();
    const std::size_t lossesBefore = losses.size();
    audio->ClearHistory();
    ASSERT_TRUE(RunUntil([&] { return !ball->ActiveSelf(); }, 5));
    Run(0.1f);

    EXPECT_EQ(health->getHealthCount(), 0);
    EXPECT_EQ(slab->getHealthCount(), c.slabBreaks ? 0 : c.hitPoints - 1) << "the slab took the dying ball's hit";
    EXPECT_EQ(slab->Owner().Name() == "Dead", c.slabBreaks);
    EXPECT_EQ(Named("Splash").size(), marksBefore) << "a dead ball lays no mark";
    EXPECT_EQ(BounceClipLevels().size(), c.slabBreaks ? 0u : 1u);
    EXPECT_EQ(losses.size(), lossesBefore + 1) << "its death was counted";
  }
}

// The death and the level drop of a contact are heard with the bounce that follows them in that contact:
// each has a source of its own, so the bounce cuts neither off.
TEST_F(BallLevels, DeathAndLevelDropStayAudibleOverTheBounceOfTheirContact) {
  struct Case {
    int level, hitPointsLeft;
    const char* news;  // the clip that must still sound with the bounce
  };
  float y = 0;
  for (const Case& c : {Case{3, 1, "BallDeathSound"}, Case{4, 16, "ShapeChangeSound"}}) {
    SCOPED_TRACE(c.news);
    y -= 20.0f;
    AddSlab<SlabHealth>(1000, y);
    SceneObject* ball = Drop(c.level, {0, y + 1.73f, scenes::kDropDepth});
    ball->GetComponent<BallController>()->LateColliderTrigger(true, 0);
    auto* health = ball->GetComponent<BallHealth>();
    health->DoDamage(FullHitPoints(c.level) - c.hitPointsLeft, nullptr);
    audio->ClearHistory();
    bounceTimes.clear();
    CountBounces(ball);
    ASSERT_TRUE(RunUntil([&] { return !bounceTimes.empty(); }, 5));
    ASSERT_EQ(BounceClipLevels().size(), 1u) << "the contact bounced";
    std::vector<std::string> audible;
    for (const auto& record : audio->History())
      if (auto clip = audio->CurrentClip(record.voice); clip && clip->name == record.clipName)
        audible.push_back(record.clipName);
    EXPECT_TRUE(std::find(audible.begin(), audible.end(), c.news) != audible.end()) << "cut off by the bounce";
    EXPECT_EQ(audible.size(), audio->History().size()) << "every sound of the contact is still playing";
    ball->SetActive(false);
  }
}

// Bounces on the last platform leave their mark on it too; one mark and one burst serve every bounce, also
// when the bounces come more than a second apart (each has gone back to its pool by then).
TEST_F(BallLevels, TheLastPlatformTakesMarksAndOneMarkServesBouncesMoreThanASecondApart) {
  SceneObject* platform = AddPlatform(0);
  SceneObject* ball = Drop(3);
  auto* body = ball->GetComponent<PhysicsBody>();
  CountBounces(ball);
  // A bounce of 6 upwards stays in the air about 1.2 s.
  ball->GetComponent<BallController>()->HitSlabEvent.Subscribe([body](SceneObject*, MeshRenderer*) {
    body->SetVelocity({0, 6.0f, 0});
  });
  ASSERT_TRUE(RunUntil([&] { return bounceTimes.size() >= 3; }, 8));
  for (std::size_t i = 1; i < bounceTimes.size(); ++i) EXPECT_GT(bounceTimes[i] - bounceTimes[i - 1], 1.05);

  const std::vector<SceneObject*> marks = Named("Splash");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(Named("Splash Burst").size(), 1u);
  SceneObject* mark = marks[0];
  EXPECT_EQ(mark->Parent(), platform) << "laid on the platform";
  EXPECT_NEAR(mark->GetTransform().LocalPosition().y, 0.268f, 1e-4f);
  testsupport::ExpectNear(mark->GetTransform().LocalEulerAngles(), {90, 0, 0}, 1e-3f);
  EXPECT_FLOAT_EQ(mark->GetComponent<SpriteRenderer>()->color.w, 0.1f) << "the last bounce restarted its fade";
}

}  // namespace
