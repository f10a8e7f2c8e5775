#include "view/AssignMultiplePosition.h"
#include "view/AssignMultipleScaleOnStart.h"
#include "view/TweenAnimationSystem.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// Frames of 1/16 s are exact in binary, so "after n frames" is exactly n/16 seconds.
constexpr float kFrame = 1.0f / 16.0f;
constexpr float kEps = 1e-3f;

void ExpectNear2(const glm::vec2& a, const glm::vec2& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, kEps) << what;
  EXPECT_NEAR(a.y, b.y, kEps) << what;
}
void ExpectNear3(const glm::vec3& a, const glm::vec3& b, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, kEps) << what;
  EXPECT_NEAR(a.y, b.y, kEps) << what;
  EXPECT_NEAR(a.z, b.z, kEps) << what;
}
// Same orientation (q and -q alike).
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) { EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-4f); }

struct TweenFxFixture : ::testing::Test {
  TweenFxFixture() { InstallTweens(rt); }
  void Seconds(float s) { rt.RunFrames(int(s / kFrame + 0.5f), kFrame); }
  Runtime rt;
};

// --- AssignMultiplePosition ---

struct SlideFixture : TweenFxFixture {
  // Three elements; element i slides from (0, -100 - i) to (10 i, 50).
  AssignMultiplePosition* MakeSlides(float initialDelay, float delayFactor, bool animateWhenEnabled = true) {
    root = rt.CreateObject("Menu");
    root->SetActive(false);
    auto* slides = root->AddComponent<AssignMultiplePosition>();
    for (int i = 0; i < 3; ++i) {
      auto* rect = rt.CreateObject("Button", root)->AddComponent<RectTransform>();
      rect->SetAnchoredPosition({300, 300});
      rects.push_back(rect);
      slides->ObjToPosition.push_back(rect);
      slides->PositionsStart.push_back(Start(i));
      slides->PositionsEnd.push_back(End(i));
    }
    slides->speed = 0.5f;
    slides->initialDelay = initialDelay;
    slides->DelayFactor = delayFactor;
    slides->AnimateWhenEnabled = animateWhenEnabled;
    root->SetActive(true);
    return slides;
  }
  static glm::vec3 Start(int i) { return {0.0f, -100.0f - i, 7.0f}; }  // z is not used
  static glm::vec3 End(int i) { return {10.0f * i, 50.0f, -7.0f}; }
  glm::vec2 At(int i) const { return rects[i]->AnchoredPosition(); }

  SceneObject* root = nullptr;
  std::vector<RectTransform*> rects;
};

TEST_F(SlideFixture, ElementsSnapToTheirStartThenSlideOneAfterAnother) {
  MakeSlides(0.125f, 0.25f);
  for (int i = 0; i < 3; ++i) ExpectNear2(At(i), Start(i), "snapped at once");

  Seconds(0.625f);  // element 0 done, element 1 half way, element 2 just due
  ExpectNear2(At(0), End(0), "first");
  EXPECT_GT(At(1).y, Start(1).y + 1.0f);
  EXPECT_LT(At(1).y, End(1).y - 1.0f);
  ExpectNear2(At(2), Start(2), "last");

  Seconds(0.5f);
  for (int i = 0; i < 3; ++i) ExpectNear2(At(i), End(i), "all done");
}

TEST_F(SlideFixture, WithoutDelayFactorAllSlideTogetherAfterTheInitialDelay) {
  MakeSlides(0.25f, 0.0f);
  Seconds(0.25f);
  for (int i = 0; i < 3; ++i) ExpectNear2(At(i), Start(i), "still waiting");
  Seconds(0.25f);  // every element the same share of its way
  auto progress = [&](int i) { return (At(i).y - Start(i).y) / (End(i).y - Start(i).y); };
  EXPECT_NEAR(progress(0), 0.5f, kEps);
  for (int i = 1; i < 3; ++i) EXPECT_NEAR(progress(i), progress(0), kEps);
  Seconds(0.25f);
  for (int i = 0; i < 3; ++i) ExpectNear2(At(i), End(i), "together");
}

TEST_F(SlideFixture, DisablingFreezesTheSlideAndReEnablingReplaysItFromTheStart) {
  MakeSlides(0.0f, 0.0f);
  Seconds(0.25f);
  root->SetActive(false);
  const glm::vec2 frozen = At(0);
  Seconds(1.0f);
  ExpectNear2(At(0), frozen, "frozen while disabled");

  root->SetActive(true);
  for (int i = 0; i < 3; ++i) ExpectNear2(At(i), Start(i), "snapped back");
  Seconds(0.5f);
  for (int i = 0; i < 3; ++i) ExpectNear2(At(i), End(i), "replayed");
  Seconds(0.5f);  // the paused first run never wakes up to pull them back
  for (int i = 0; i < 3; ++i) ExpectNear2(At(i), End(i), "stays");
}

TEST_F(SlideFixture, CloseEverythingSlidesBackFromWhereTheElementsStand) {
  AssignMultiplePosition* slides = MakeSlides(0.0f, 0.0f);
  Seconds(0.25f);  // half way out
  const glm::vec2 midway = At(0);
  slides->CloseEverything();
  ExpectNear2(At(0), midway, "no snap");
  Seconds(0.5f);
  for (int i = 0; i < 3; ++i) ExpectNear2(At(i), Start(i), "closed");
}

TEST_F(SlideFixture, NotAnimatingWhenEnabledLeavesTheElementsAlone) {
  MakeSlides(0.0f, 0.0f, false);
  Seconds(1.0f);
  for (int i = 0; i < 3; ++i) ExpectNear2(At(i), {300, 300}, "untouched");
}

TEST_F(SlideFixture, MissingEntriesAreSkippedAndTheRestStillSlide) {
  root = rt.CreateObject("Menu");
  root->SetActive(false);
  auto* slides = root->AddComponent<AssignMultiplePosition>();
  auto* kept = rt.CreateObject("kept", root)->AddComponent<RectTransform>();
  auto* unplaced = rt.CreateObject("no positions", root)->AddComponent<RectTransform>();
  unplaced->SetAnchoredPosition({5, 5});
  slides->ObjToPosition = {nullptr, kept, unplaced};
  slides->PositionsStart = {Start(0), Start(1)};
  slides->PositionsEnd = {End(0), End(1)};
  slides->speed = 0.5f;
  slides->DelayFactor = 0.25f;
  slides->AnimateWhenEnabled = true;
  log::Clear();
  root->SetActive(true);
  EXPECT_GE(log::CountAtLeast(spdlog::level::warn), 2u);
  Seconds(0.25f);
  ExpectNear2(kept->AnchoredPosition(), Start(1), "second element keeps its own delay");
  Seconds(0.5f);
  ExpectNear2(kept->AnchoredPosition(), End(1), "slid");
  ExpectNear2(unplaced->AnchoredPosition(), {5, 5}, "left alone");
}

// --- AssignMultipleScaleOnStart ---

TEST_F(TweenFxFixture, ScalesGrowFromStartToEndOneAfterAnother) {
  SceneObject* root = rt.CreateObject("Icons");
  root->SetActive(false);
  auto* grow = root->AddComponent<AssignMultipleScaleOnStart>();
  std::vector<Transform*> icons;
  for (int i = 0; i < 2; ++i) {
    Transform& t = rt.CreateObject("Icon", root)->GetTransform();
    t.SetLocalScale({5, 5, 5});
    icons.push_back(&t);
    grow->ObjToScale.push_back(&t);
  }
  grow->ScaleEnd = {2, 3, 4};
  grow->speed = 0.5f;
  grow->DelayFactor = 0.5f;
  grow->AnimateWhenEnabled = true;
  root->SetActive(true);
  for (Transform* t : icons) ExpectNear3(t->LocalScale(), {0, 0, 0}, "start scale at once");

  Seconds(0.5f);
  ExpectNear3(icons[0]->LocalScale(), {2, 3, 4}, "first grown");
  ExpectNear3(icons[1]->LocalScale(), {0, 0, 0}, "second waiting");
  Seconds(0.25f);
  root->SetActive(false);
  const glm::vec3 frozen = icons[1]->LocalScale();
  EXPECT_GT(frozen.x, 0.1f);
  Seconds(1.0f);
  ExpectNear3(icons[1]->LocalScale(), frozen, "frozen while disabled");

  grow->AssignScales();  // called by a control while hidden: restarts from the start scale
  root->SetActive(true);  // and enabling restarts again
  Seconds(1.0f);
  for (Transform* t : icons) ExpectNear3(t->LocalScale(), {2, 3, 4}, "grown");
}

// --- TweenAnimationSystem ---

struct AnimFixture : TweenFxFixture {
  AnimFixture() {
    parent = rt.CreateObject("Holder");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 0, 30});
  }
  TweenAnimationSystem* Make(const std::function<void(TweenAnimationSystem&)>& configure) {
    obj = rt.CreateObject("Decoration", parent);
    obj->SetActive(false);
    auto* anim = obj->AddComponent<TweenAnimationSystem>();
    configure(*anim);
    obj->SetActive(true);
    return anim;
  }
  Transform& T() { return obj->GetTransform(); }

  SceneObject* parent = nullptr;
  SceneObject* obj = nullptr;
};

TEST_F(AnimFixture, EachAnimationReachesItsEndStateOnceInWorldOrLocalSpace) {
  for (bool local : {false, true}) {
    Make([&](TweenAnimationSystem& a) {
      a.Movement = {0, 5, 0};
      a.Rotation_ = {0, 90, 0};
      a.Scale = {2, 3, 4};
      a.enablePositionAnimation = a.enableRotationAnimation = a.enableScaleAnimation = true;
      a.localPosition = a.localRotation = local;
    });
    Seconds(1.0f);
    const char* space = local ? "local" : "world";
    ExpectNear3(local ? T().LocalPosition() : T().Position(), {0, 5, 0}, space);
    ExpectSameRotation(local ? T().LocalRotation() : T().Rotation(), EulerToQuat({0, 90, 0}));
    ExpectNear3(T().LocalScale(), {2, 3, 4}, space);
    Seconds(1.0f);  // played once: it stays
    ExpectNear3(local ? T().LocalPosition() : T().Position(), {0, 5, 0}, space);
    EXPECT_FALSE(tween::IsTweening(T())) << space;
    rt.Destroy(obj);
    rt.StepFrame(kFrame);
  }
}

TEST_F(AnimFixture, StartDelaysHoldEachAnimationBack) {
  Make([](TweenAnimationSystem& a) {
    a.Scale = {2, 2, 2};
    a.enableScaleAnimation = true;
    a.scaleDelay = 0.5f;
    a.scaleSpeed = 0.5f;
  });
  Seconds(0.5f);
  ExpectNear3(T().LocalScale(), {1, 1, 1}, "waiting");
  Seconds(0.5f);
  ExpectNear3(T().LocalScale(), {2, 2, 2}, "done");
}

TEST_F(AnimFixture, LoopCountZeroPlaysOnceLikeOneAndMinusOneYoyosForEver) {
  struct Case {
    int loops;
    float at2s;  // local y after 2 s
    bool stillRunning;
  };
  for (const Case& c : {Case{0, 4.0f, false}, Case{1, 4.0f, false}, Case{2, 0.0f, false}, Case{-1, 0.0f, true}}) {
    Make([&](TweenAnimationSystem& a) {
      a.Movement = {0, 4, 0};
      a.enablePositionAnimation = true;
      a.localPosition = true;
      a.positionLoop = c.loops;  // default loop type: yoyo
    });
    Seconds(1.0f);
    EXPECT_NEAR(T().LocalPosition().y, 4.0f, kEps) << c.loops;
    Seconds(1.0f);
    EXPECT_NEAR(T().LocalPosition().y, c.at2s, kEps) << c.loops;
    EXPECT_EQ(tween::IsTweening(T()), c.stillRunning) << c.loops;
    if (c.stillRunning) {
      Seconds(1.0f);
      EXPECT_NEAR(T().LocalPosition().y, 4.0f, kEps) << "swings back out";
    }
    rt.Destroy(obj);
    rt.StepFrame(kFrame);
  }
}

TEST_F(AnimFixture, DisablingStopsWhereItIsAndEnablingStartsOverFromThere) {
  TweenAnimationSystem* anim = Make([](TweenAnimationSystem& a) {
    a.Movement = {0, 8, 0};
    a.enablePositionAnimation = true;
    a.localPosition = true;
  });
  Seconds(0.5f);
  anim->SetEnabled(false);
  const float frozen = T().LocalPosition().y;
  EXPECT_NEAR(frozen, 4.0f, kEps);
  Seconds(1.0f);
  EXPECT_NEAR(T().LocalPosition().y, frozen, kEps);

  anim->SetEnabled(true);  // a full second again, from where it stands
  Seconds(0.5f);
  EXPECT_NEAR(T().LocalPosition().y, 6.0f, kEps);
  Seconds(0.5f);
  EXPECT_NEAR(T().LocalPosition().y, 8.0f, kEps);
}

TEST_F(AnimFixture, PlayingAgainReplacesTheRunningTweensInsteadOfFightingThem) {
  TweenAnimationSystem* anim = Make([](TweenAnimationSystem& a) {
    a.Movement = {0, 8, 0};
    a.enablePositionAnimation = true;
    a.localPosition = true;
  });
  Seconds(0.5f);
  anim->Movement = {0, -8, 0};
  anim->PlayAnimation();
  Seconds(1.0f);
  EXPECT_NEAR(T().LocalPosition().y, -8.0f, kEps);
  anim->StopAnimation();
  EXPECT_FALSE(tween::IsTweening(T()));
}

TEST_F(AnimFixture, NothingEnabledMeansNothingMoves) {
  Make([](TweenAnimationSystem& a) {
    a.Movement = {0, 5, 0};
    a.Rotation_ = {0, 90, 0};
    a.Scale = {2, 2, 2};
  });
  const glm::vec3 position = T().Position();
  EXPECT_FALSE(tween::IsTweening(T()));
  Seconds(1.0f);
  ExpectNear3(T().Position(), position, "position");
  ExpectNear3(T().LocalScale(), {1, 1, 1}, "scale");
  ExpectSameRotation(T().LocalRotation(), glm::quat(1, 0, 0, 0));
}

// A panel grows its children while one of them plays its own animation (or has none enabled): playing
// replaces only this component's tweens, so the child still grows; stopping still stops everything.
TEST_F(AnimFixture, PlayingLeavesTheTweensOfOtherComponentsRunning) {
  for (bool turns : {false, true}) {
    SceneObject* panel = rt.CreateObject("Panel");
    panel->SetActive(false);
    auto* grow = panel->AddComponent<AssignMultipleScaleOnStart>();
    grow->speed = 1.0f;
    grow->AnimateWhenEnabled = true;
    SceneObject* child = rt.CreateObject("Badge", panel);
    grow->ObjToScale.push_back(&child->GetTransform());
    auto* anim = child->AddComponent<TweenAnimationSystem>();
    anim->Rotation_ = {0, 0, 90};
    anim->enableRotationAnimation = turns;
    anim->localRotation = true;
    panel->SetActive(true);
    Transform& t = child->GetTransform();
    const char* what = turns ? "turning child" : "child without animations";

    Seconds(0.5f);
    EXPECT_NEAR(t.LocalScale().x, 0.5f, kEps) << what;
    anim->PlayAnimation();  // a control plays it again: the panel's tween goes on
    Seconds(0.5f);
    ExpectNear3(t.LocalScale(), {1, 1, 1}, what);
    if (turns) ExpectSameRotation(t.LocalRotation(), EulerToQuat({0, 0, 67.5f}));  // restarted from 45 degrees

    grow->AssignScales();
    Seconds(0.25f);
    anim->StopAnimation();  // stops the panel's tween on this transform as well
    const glm::vec3 frozen = t.LocalScale();
    Seconds(1.0f);
    ExpectNear3(t.LocalScale(), frozen, what);
    EXPECT_FALSE(tween::IsTweening(t)) << what;
    rt.Destroy(panel);
    rt.StepFrame(kFrame);
  }
}

TEST_F(AnimFixture, NotPlayingWhenEnabledWaitsForACall) {
  TweenAnimationSystem* anim = Make([](TweenAnimationSystem& a) {
    a.Scale = {3, 3, 3};
    a.enableScaleAnimation = true;
    a.playWhenEnabled = false;
  });
  Seconds(1.0f);
  ExpectNear3(T().LocalScale(), {1, 1, 1}, "idle");
  anim->PlayAnimation();
  Seconds(1.0f);
  ExpectNear3(T().LocalScale(), {3, 3, 3}, "played");
}

}  // namespace
