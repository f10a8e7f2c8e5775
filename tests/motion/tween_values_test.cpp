// Rotations, the scale shake and the easing curves.
#include "platform/core/MathUtil.h"
#include "tween_fixture.h"

#include <cmath>
#include <tuple>
#include <vector>

using namespace engine;
using motion_test::kFrame;
using motion_test::TweenTest;

namespace {

float AngleBetween(const glm::quat& a, const glm::quat& b) {
  const float d = std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
  return glm::degrees(2.0f * std::acos(d));
}

}  // namespace

TEST_F(TweenTest, LocalRotationTakesTheShortWayAcrossZero) {
  T().SetLocalEulerAngles({0, 350, 0});
  tween::RotateLocal(T(), glm::vec3(0, 10, 0), 0.5f);
  Frames(4);
  EXPECT_LT(AngleBetween(T().LocalRotation(), EulerToQuat({0, 0, 0})), 0.01f) << "through 0, not through 180";
  Frames(4);
  EXPECT_LT(AngleBetween(T().LocalRotation(), EulerToQuat({0, 10, 0})), 0.01f);
}

TEST_F(TweenTest, WorldRotationReachesItsEulerAnglesUnderARotatedParent) {
  SceneObject* parent = rt.CreateObject("parent");
  parent->GetTransform().SetLocalEulerAngles({0, 90, 30});
  obj->SetParent(parent, false);
  tween::Rotate(T(), glm::vec3(40, 0, 0), 1.0f).SetEase(Ease::OutQuad);
  const glm::quat start = T().Rotation();
  const float total = AngleBetween(start, EulerToQuat({40, 0, 0}));
  ASSERT_LE(total, 180.0f);
  Frames(8);
  EXPECT_NEAR(AngleBetween(start, T().Rotation()), total * 0.75f, 0.05f) << "eased along one turn";
  Frames(8);
  EXPECT_LT(AngleBetween(T().Rotation(), EulerToQuat({40, 0, 0})), 0.01f);
  const glm::vec3 e = T().EulerAngles();
  EXPECT_NEAR(e.x, 40.0f, 0.01f);
}

TEST_F(TweenTest, RotationYoyoAndIncrementalLoops) {
  tween::RotateLocal(T(), glm::vec3(0, 0, 90), 0.25f).SetLoops(2, LoopType::Yoyo);
  Frames(8);
  EXPECT_LT(AngleBetween(T().LocalRotation(), glm::quat(1, 0, 0, 0)), 0.01f);

  tween::RotateLocal(T(), glm::vec3(0, 0, 90), 0.25f).SetLoops(3, LoopType::Incremental);
  Frames(12);
  EXPECT_LT(AngleBetween(T().LocalRotation(), EulerToQuat({0, 0, 270})), 0.01f) << "three quarter turns";
}

TEST_F(TweenTest, ScaleShakeStaysWithinItsStrengthAndReturnsToTheStart) {
  T().SetLocalScale({1, 1, 1});
  const glm::vec3 strength(0.25f, 0.02f, 0.0f);
  int done = 0;
  tween::ShakeScale(T(), 1.0f, strength, 10, 90, true).OnComplete([&] { ++done; });
  bool moved = false;
  for (int i = 0; i < 15; ++i) {
    Frames(1);
    const glm::vec3 d = T().LocalScale() - glm::vec3(1);
    moved = moved || std::abs(d.x) > 1e-3f;
    EXPECT_LE(std::abs(d.x), strength.x + 1e-6f);
    EXPECT_LE(std::abs(d.y), strength.y + 1e-6f);
    EXPECT_EQ(d.z, 0.0f) << "no strength, no change";
  }
  EXPECT_TRUE(moved);
  Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(T().LocalScale(), glm::vec3(1));
}

TEST_F(TweenTest, ShortScaleShakeOfABallHitEndsWhereItStarted) {
  // The hit wobble: 0.25 s, (0.25, 0.02, 0), vibrato 10, randomness 90, fading out.
  T().SetLocalScale({2, 2, 2});
  tween::ShakeScale(T(), 0.25f, {0.25f, 0.02f, 0.0f}, 10, 90.0f, true, ShakeRandomness::Full);
  Frames(2);
  EXPECT_NE(T().LocalScale(), glm::vec3(2));
  Frames(2);
  EXPECT_EQ(T().LocalScale(), glm::vec3(2));
  EXPECT_EQ(server.ActiveCount(), 0u);
}

TEST_F(TweenTest, PausedShakeStaysOffItsRest) {
  tween::ShakeScale(T(), 1.0f, glm::vec3(0.5f), 4, 0, false, ShakeRandomness::Harmonic);
  Frames(2);
  const glm::vec3 held = T().LocalScale();
  tween::PauseTweensOf(T());
  Frames(30);
  EXPECT_EQ(T().LocalScale(), held);
}

TEST(Ease, EveryCurveRunsFromZeroToOne) {
  for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
    const Ease ease = Ease(e);
    EXPECT_EQ(EaseProgress(ease, 0.0f), 0.0f) << e;
    EXPECT_EQ(EaseProgress(ease, 1.0f), 1.0f) << e;
    EXPECT_EQ(EaseProgress(ease, -3.0f), 0.0f) << e;
    EXPECT_EQ(EaseProgress(ease, 7.0f), 1.0f) << e;
    EXPECT_EQ(EaseProgress(ease, std::nanf("")), 0.0f) << e;
    for (float t = 0.05f; t < 1.0f; t += 0.05f) EXPECT_TRUE(std::isfinite(EaseProgress(ease, t))) << e << " " << t;
  }
}

TEST(Ease, KnownValues) {
  const std::vector<std::tuple<Ease, float, float>> cases = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InCubic, 0.5f, 0.125f},    {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},    {Ease::OutQuart, 0.5f, 0.9375f},  {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},  {Ease::InOutCubic, 0.5f, 0.5f},   {Ease::InOutQuart, 0.5f, 0.5f},
      {Ease::InOutQuint, 0.5f, 0.5f},    {Ease::InOutSine, 0.5f, 0.5f},    {Ease::InOutExpo, 0.5f, 0.5f},
      {Ease::InOutCirc, 0.5f, 0.5f},     {Ease::InOutBack, 0.5f, 0.5f},    {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::OutSine, 0.5f, std::sqrt(0.5f)}, {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
      {Ease::OutExpo, 0.5f, 1.0f - 1.0f / 32.0f}, {Ease::InExpo, 0.5f, 1.0f / 32.0f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},    {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (auto [ease, t, want] : cases) EXPECT_NEAR(EaseProgress(ease, t), want, 1e-5f) << int(ease);
}

TEST(Ease, BackAndElasticOvershoot) {
  EXPECT_GT(EaseProgress(Ease::OutBack, 0.6f), 1.0f);
  EXPECT_LT(EaseProgress(Ease::InBack, 0.3f), 0.0f);
  EXPECT_GT(EaseProgress(Ease::OutElastic, 0.15f), 1.0f);
}

TEST_F(TweenTest, OutBackOvershootsTheEndOnTheWay) {
  T().SetLocalScale({1, 1, 1});
  tween::Scale(T(), 1.1f, 0.25f).SetEase(Ease::OutBack);
  float peak = 0;
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    peak = std::max(peak, T().LocalScale().x);
  }
  EXPECT_GT(peak, 1.1f);
  EXPECT_FLOAT_EQ(T().LocalScale().x, 1.1f);
}
