// Falling balls made and counted by the spawner: creation, deaths, the loss, the empty drop, scene reloads.
#include "ball_world.h"

#include "merge/Mergeable.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

using namespace engine;
using balltest::BallWorld;

namespace {

using BallSpawn = BallWorld;

TEST_F(BallSpawn, NewBallCarriesItsLevelHitPointsAndModel) {
  for (int level : {1, 3, 7}) {
    SCOPED_TRACE(level);
    SceneObject* ball = Drop(level);
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->ActiveSelf());
    EXPECT_TRUE(ball->CompareTag(Tags::Ball));
    EXPECT_EQ(ball->Layer(), 0);
    EXPECT_FALSE(ball->GetComponent<SphereCollider>()->IsTrigger());
    EXPECT_FLOAT_EQ(ball->GetComponent<PhysicsBody>()->Mass(), 1.0f);
    EXPECT_EQ(ball->GetComponent<BallController>()->GetLevel(), level);
    auto* health = ball->GetComponent<BallHealth>();
    EXPECT_EQ(health->getHealthCount(), (2 << level) - 1);
    EXPECT_EQ(health->getTotalHealth(), (2 << level) - 1);
    const MeshRenderer* model = data.ballDataStructs[std::size_t(level - 1)].BallMeshes.Get();
    auto* levels = ball->GetComponent<BallLevelController>();
    EXPECT_EQ(levels->lastLevel, level);
    EXPECT_EQ(levels->meshFilter->SharedMesh(), model->Owner().GetComponent<MeshFilter>()->SharedMesh());
    EXPECT_EQ(levels->meshRenderer->SharedMaterial(), model->SharedMaterial());
    rt.StepFrame(balltest::kFrame);
    EXPECT_EQ(ball->GetComponent<TrailRenderer>()->GetMaterial().color, model->SharedMaterial()->color)
        << "the trail takes the level's colour";
  }
  EXPECT_FALSE(parts.ballTemplate->Owner().ActiveSelf()) << "the template stays inactive";
  EXPECT_EQ(Played(assets::ShapeChangeClip()->name), 0) << "a new ball's model change is silent";
}

// A new ball's solid sphere is the size its level's model is drawn (so two balls that meet before the
// direction trigger touch where they are seen to touch); at the direction trigger it takes the small falling
// collider whatever its level.
TEST_F(BallSpawn, SolidSphereIsTheDrawnSizeOfItsLevelUntilTheFallingForm) {
  float previous = 0;
  for (int level : {1, 5, 10, 16}) {
    SCOPED_TRACE(level);
    SceneObject* ball = Drop(level, {0, 6.0f, scenes::kDropDepth});  // above the direction trigger
    ASSERT_NE(ball, nullptr);
    auto* sphere = ball->GetComponent<SphereCollider>();
    const MeshFilter* model = ball->GetComponent<BallLevelController>()->meshFilter.Get();
    const float drawn = assets::SilhouetteRadius(*model->SharedMesh()) * model->GetTransform().LossyScale().x;
    EXPECT_NEAR(sphere->Radius(), drawn, 0.01f * drawn);
    EXPECT_GT(sphere->Radius(), previous) << "bigger with the level, as the models are";
    previous = sphere->Radius();
    ball->GetComponent<BallController>()->LateColliderTrigger(true, 0);
    rt.StepFrame(balltest::kFrame);
    rt.StepFrame(balltest::kFrame);
    EXPECT_TRUE(sphere->IsTrigger());
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.05f);
  }
}

TEST_F(BallSpawn, LastCountedDeathRaisesTheLossOnce) {
  SceneObject* a = Drop(1);
  SceneObject* b = Drop(2);
  SceneObject* stray = rt.Instantiate(parts.ballTemplate->Owner());  // never counted by the spawner
  stray->SetActive(true);

  a->GetComponent<BallHealth>()->DoDamage(100, nullptr);
  EXPECT_TRUE(losses.empty());
  EXPECT_FALSE(a->ActiveSelf());
  b->GetComponent<BallHealth>()->DoDamage(100, nullptr);
  EXPECT_EQ(losses, std::vector<float>{0.75f});

  // A second death of the same ball, or the death of one never counted, changes nothing.
  StaticEvents::BallEvents.BallDeathEvent.Raise(b);
  stray->GetComponent<BallHealth>()->DoDamage(100, nullptr);
  EXPECT_EQ(losses, std::vector<float>{0.75f});
}

TEST_F(BallSpawn, DeathLeavesItsEffectAndSoundBehindAndRetagsTheBall) {
  SceneObject* ball = Drop(3);
  rt.StepFrame(balltest::kFrame);
  const glm::vec3 at = ball->GetTransform().Position();
  std::vector<std::pair<int, int>> hits;
  ball->GetComponent<BallHealth>()->HitEvent.Subscribe([&](int h, int l) { hits.emplace_back(h, l); });
  EXPECT_TRUE(ball->GetComponent<BallHealth>()->DoDamage(15, nullptr));

  EXPECT_EQ(ball->Tag(), Tags::Un);
  EXPECT_FALSE(ball->ActiveSelf());
  EXPECT_EQ(hits, (std::vector<std::pair<int, int>>{{0, 3}}));
  std::vector<SceneObject*> effects = Named("Ball Death Effect");
  ASSERT_EQ(effects.size(), 1u);
  SceneObject* effect = effects[0];
  EXPECT_EQ(effect->Parent(), nullptr);
  testsupport::ExpectNear(effect->GetTransform().Position(), at + glm::vec3(0, 0.15f, 0), 1e-4f);
  EXPECT_NEAR(effect->GetTransform().LocalScale().x, 0.35f, 1e-5f);
  const glm::vec4 colour = data.ballDataStructs[2].BallMeshes->SharedMaterial()->color;  // its level as it died
  EXPECT_EQ(effect->GetComponent<ParticleSystem>()->main.startColor, colour);
  EXPECT_EQ(Played(assets::BallDeathClip()->name), 1);
  Run(2.0f);
  EXPECT_TRUE(Named("Ball Death Effect").empty()) << "the effect removes itself once played";
}

TEST_F(BallSpawn, EmptyDropEndsTheLevelAsLost) {
  StaticEvents::StartGameEvent.Raise();
  Run(0.9f);
  EXPECT_TRUE(losses.empty());
  Run(0.2f);
  EXPECT_EQ(losses, std::vector<float>{0.75f});
}

TEST_F(BallSpawn, DropThatMakesABallIsNotAnEmptyDrop) {
  SceneObject* tableBall = rt.CreateObject("table ball");
  tableBall->GetTransform().SetPosition({0.6f, 1.9f, -1.4f});
  auto* mergeable = tableBall->AddComponent<Mergeable>();
  mergeable->Level = 2;
  StaticEvents::StartGameEvent.Raise();
  StaticEvents::BallEvents.BallSpawnEvent.Raise(mergeable, {0.6f, 1.9f, scenes::kDropDepth});
  Run(0.1f);
  EXPECT_TRUE(parts.spawner->balls.empty()) << "the table ball glides first";
  Run(0.1f);
  ASSERT_EQ(parts.spawner->balls.size(), 1u);
  EXPECT_FALSE(tableBall->ActiveSelf());
  EXPECT_EQ(parts.spawner->balls[0]->GetComponent<BallController>()->GetLevel(), 2);
  Run(1.0f);
  EXPECT_TRUE(losses.empty());
}

TEST_F(BallSpawn, LevelsPastTheDataReadTheHighestLevelWithOneLogLine) {
  const int top = data.HighestLevel();
  log::Clear();
  SceneObject* ball = Drop(top + 3);
  Run(3.0f);  // bounces need the level's clips: they come from the highest level too
  EXPECT_EQ(ball->GetComponent<BallLevelController>()->meshFilter->SharedMesh(),
            data.ballDataStructs.back().BallMeshes->Owner().GetComponent<MeshFilter>()->SharedMesh());
  int lines = 0;
  for (const auto& line : log::Recent()) lines += line.text.find("has no ball data") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(data.EntryForLevel(top + 3), &data.ballDataStructs.back());
  EXPECT_EQ(data.EntryForLevel(0), &data.ballDataStructs.front());

  BallData_Asset empty;
  EXPECT_EQ(empty.EntryForLevel(1), nullptr);
}

TEST_F(BallSpawn, MissingBounceClipsAndParticlelessDeathPartsAreSkipped) {
  for (auto& entry : data.ballDataStructs) entry.bounceSounds.clear();
  SceneObject* plain = rt.CreateObject("no particles", &parts.ballTemplate->GetComponent<BallHealth>()
                                                             ->deathParticleTemplate->Owner());
  (void)plain;
  AddSlab<SlabHealth>(50);
  SceneObject* ball = Drop(2);
  std::vector<int> bounced;
  ball->GetComponent<BallController>()->HitSlabEvent.Subscribe([&](SceneObject*, MeshRenderer*) { bounced.push_back(1); });
  ASSERT_TRUE(RunUntil([&] { return !bounced.empty(); }, 5));
  ball->GetComponent<BallHealth>()->DoDamage(100, nullptr);
  EXPECT_FALSE(ball->ActiveSelf());
  EXPECT_EQ(Named("Ball Death Effect").size(), 1u);
  EXPECT_GE(log::CountAtLeast(spdlog::level::warn), 2);
}

TEST_F(BallSpawn, BallDataStaysValidAcrossSceneReloads) {
  rt.Scenes().Register("Drop", [this](Runtime& r) { parts = scenes::BuildBallScene(r, data, setting); });
  const MeshRenderer* firstModel = data.ballDataStructs[1].BallMeshes.Get();
  for (int load = 0; load < 2; ++load) {
    rt.Scenes().LoadScene("Drop");
    rt.StepFrame(balltest::kFrame);
  }
  ASSERT_EQ(data.HighestLevel(), assets::BallModelCount());
  EXPECT_EQ(data.ballDataStructs[1].BallMeshes.Get(), firstModel) << "the models were made once";
  SceneObject* ball = Drop(2);
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->GetComponent<BallLevelController>()->meshFilter->SharedMesh(),
            firstModel->Owner().GetComponent<MeshFilter>()->SharedMesh());
}

}  // namespace
