// Particle effects: playback, emission, bursts, stop actions, and how they are drawn.
#include "support/render_test_scene.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

struct RenderParticles : rendertest::HeadlessRender {
  ParticleSystem* Make(const char* name, SceneObject* parent = nullptr) {
    auto* ps = rt.CreateObject(name, parent)->AddComponent<ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.startLifetime = 1.0f;
    ps->Stop(false, ParticleStopBehavior::StopEmittingAndClear);  // added to an active object: it started at once
    return ps;
  }
  void Frames(int n) { rt.RunFrames(n, 0.1f); }
};

TEST_F(RenderParticles, RateAndBurstsEmitWhilePlayingAndParticlesDieAtTheirLifetime) {
  ParticleSystem* ps = Make("fx");
  ps->emission.rateOverTime = 10;
  ps->emission.bursts = {{0.0f, 5}, {0.35f, 3, 2, 0.1f}};
  EXPECT_TRUE(ps->IsStopped());
  Frames(2);
  EXPECT_EQ(ps->ParticleCount(), 0);  // not playing

  ps->Play();
  EXPECT_TRUE(ps->IsPlaying());
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 5 + 1);  // the time-0 burst and 0.1 s of rate
  Frames(4);                              // 0.5 s: both cycles of the second burst fired
  EXPECT_EQ(ps->ParticleCount(), 5 + 5 + 3 + 3);
  Frames(6);  // 1.1 s: what the first frame emitted has lived its second
  EXPECT_EQ(ps->ParticleCount(), 10 + 3 + 3);
  Frames(5);  // the second burst's particles are gone too; the rate keeps ten alive
  EXPECT_EQ(ps->ParticleCount(), 10);
}

TEST_F(RenderParticles, EmissionOffAndStopEndNewParticlesAndClearRemovesTheRest) {
  ParticleSystem* ps = Make("fx");
  ps->emission.rateOverTime = 20;
  ps->Play();
  Frames(2);
  const int before = ps->ParticleCount();
  EXPECT_GT(before, 0);
  ps->emission.enabled = false;
  Frames(2);
  EXPECT_EQ(ps->ParticleCount(), before);
  EXPECT_TRUE(ps->IsPlaying());
  ps->emission.enabled = true;
  ps->Stop();
  EXPECT_FALSE(ps->IsPlaying());
  EXPECT_TRUE(ps->IsAlive());  // the particles live on
  Frames(2);
  EXPECT_EQ(ps->ParticleCount(), before);
  ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  EXPECT_EQ(ps->ParticleCount(), 0);
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(RenderParticles, ASingleCycleEndsByItselfAndItsStopActionRemovesTheCopy) {
  SceneObject* original = rt.CreateTemplate("death fx");
  auto* fx = original->AddComponent<ParticleSystem>();
  fx->main.looping = false;
  fx->main.duration = 0.3f;
  fx->main.startLifetime = 0.5f;
  fx->main.stopAction = ParticleStopAction::Destroy;
  fx->emission.rateOverTime = 0;
  fx->emission.bursts = {{0.0f, 8}};

  Ref<SceneObject> copy = rt.Instantiate(*original);  // plays on its own
  auto* ps = copy->GetComponent<ParticleSystem>();
  EXPECT_TRUE(ps->IsPlaying());
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 8);
  Frames(4);  // the cycle is over, the particles are still alive
  EXPECT_TRUE(ps->IsPlaying());
  Frames(3);
  EXPECT_FALSE(copy);
  EXPECT_EQ(fx->ParticleCount(), 0);  // the template itself never plays
}

TEST_F(RenderParticles, AnIdleSystemWakesForEmitAndPlayAndItsParticlesAgeAgain) {
  ParticleSystem* ps = Make("fx");  // stopped and empty: the server stops advancing it
  ps->emission.rateOverTime = 0;
  Frames(2);
  ps->Emit(4);  // stopped, yet what it emits moves and dies at its lifetime
  Frames(5);
  EXPECT_EQ(ps->ParticleCount(), 4);
  Frames(6);
  EXPECT_EQ(ps->ParticleCount(), 0);
  ps->emission.bursts = {{0.0f, 3}};
  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->ParticleCount(), 3);
}

TEST_F(RenderParticles, PlayAndStopReachChildEffectsAndDeactivationClears) {
  ParticleSystem* parent = Make("parent");
  ParticleSystem* child = Make("child", &parent->Owner());
  for (ParticleSystem* p : {parent, child}) {
    p->emission.rateOverTime = 0;
    p->emission.bursts = {{0.0f, 4}};
  }
  parent->Play();
  EXPECT_TRUE(child->IsPlaying());
  Frames(1);
  EXPECT_EQ(child->ParticleCount(), 4);
  parent->Stop();
  EXPECT_FALSE(child->IsPlaying());
  parent->Owner().SetActive(false);
  EXPECT_EQ(parent->ParticleCount(), 0);
  EXPECT_EQ(child->ParticleCount(), 0);
  // Playing again after a restart fires the bursts again.
  parent->Owner().SetActive(true);
  parent->Play(false);
  Frames(1);
  EXPECT_EQ(parent->ParticleCount(), 4);
  EXPECT_EQ(child->ParticleCount(), 0);
}

TEST_F(RenderParticles, MaxParticlesCapsAndNonsenseSettingsStaySafe) {
  ParticleSystem* ps = Make("fx");
  ps->main.maxParticles = 50;
  ps->emission.rateOverTime = 1e9f;
  ps->Play();
  Frames(3);
  EXPECT_EQ(ps->ParticleCount(), 50);

  ParticleSystem* odd = Make("odd");
  odd->main.duration = std::numeric_limits<float>::quiet_NaN();
  odd->main.startLifetime = -1;
  odd->main.startSize = std::numeric_limits<float>::infinity();
  odd->emission.rateOverTime = std::numeric_limits<float>::quiet_NaN();
  odd->emission.bursts = {{0.0f, 3, 1000000, 0.0f}};
  odd->main.maxParticles = -5;
  odd->Play();
  Frames(3);
  EXPECT_EQ(odd->ParticleCount(), 0);
}

TEST_F(RenderParticles, DrawnAsCameraFacingQuadsInTheStartColour) {
  ParticleSystem* ps = Make("fx");
  ps->shape.enabled = false;
  ps->main.startSpeed = 0.0f;
  ps->main.startSize = 2.0f;
  ps->main.startColor = {1, 0.5f, 0, 1};
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0.0f, 1}};
  ps->Owner().GetTransform().SetPosition({1, 2, 3});
  ps->Play();
  Frames(1);
  const auto& pass = server.LastFrame().passes.at(0);
  ASSERT_EQ(pass.dynamic.size(), 1u);
  ASSERT_EQ(pass.vertices.size(), 6u);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : pass.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_EQ(v.color, glm::vec4(1, 0.5f, 0, 1));
  }
  EXPECT_EQ(lo, glm::vec3(0, 1, 3));  // a 2 x 2 square facing the camera (which looks along +z)
  EXPECT_EQ(hi, glm::vec3(2, 3, 3));
  EXPECT_NE(pass.dynamic[0].texture, nullptr);  // the default soft dot

  // Local particles move with their object; world ones stay where they were born.
  ParticleSystem* world = Make("world");
  world->shape.enabled = false;
  world->main.startSpeed = 0.0f;
  world->main.simulationSpace = ParticleSimulationSpace::World;
  world->emission.rateOverTime = 0;
  world->emission.bursts = {{0.0f, 1}};
  world->Play();
  ps->Stop();
  ps->Clear();
  ps->Play();
  Frames(1);
  ps->Owner().GetTransform().SetPosition({5, 0, 0});
  world->Owner().GetTransform().SetPosition({5, 0, 0});
  Frames(1);
  const auto& after = server.LastFrame().passes.at(0);
  ASSERT_EQ(after.dynamic.size(), 2u);
  glm::vec3 centres[2];
  for (int i = 0; i < 2; ++i) {
    glm::vec3 sum(0);
    for (uint32_t k = 0; k < 6; ++k) sum += after.vertices[after.dynamic[i].firstVertex + k].position;
    centres[i] = sum / 6.0f;
  }
  const bool localFirst = std::abs(centres[0].x - 5.0f) < 1e-4f;
  EXPECT_NEAR(centres[localFirst ? 0 : 1].x, 5.0f, 1e-4f);
  EXPECT_NEAR(centres[localFirst ? 1 : 0].x, 0.0f, 1e-4f);
}

}  // namespace
