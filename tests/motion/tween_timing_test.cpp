#include "platform/core/Log.h"
#include "tween_fixture.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace engine;
using motion_test::kFrame;
using motion_test::TweenTest;

namespace {

// Starts a tween and a routine of the same length from inside a frame, and notes the frame each ends.
struct Starter : Component {
  ENGINE_COMPONENT(Starter)
 public:
  float seconds = 0.5f;
  int64_t tweenEnded = -1, routineEnded = -1;
  bool started = false;
  Routine Wait() {
    co_await WaitSeconds{seconds};
    routineEnded = Runtime::Current().Time().frameCount;
  }
  void OnUpdate() override {
    if (started) return;
    started = true;
    tween::MoveLocal(GetTransform(), {1, 0, 0}, seconds).OnComplete([this] {
      tweenEnded = Runtime::Current().Time().frameCount;
    });
    StartRoutine(Wait());
  }
};

}  // namespace

TEST_F(TweenTest, RunsFromTheCurrentValueAndCompletesOnTime) {
  T().SetLocalPosition({2, 0, 0});
  int completions = 0;
  Tween h = tween::MoveLocal(T(), {4, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  EXPECT_TRUE(h.IsActive());
  Frames(8);
  EXPECT_FLOAT_EQ(T().LocalPosition().x, 3.0f);
  Frames(7);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(h.IsPlaying());
  Frames(1);
  EXPECT_EQ(completions, 1) << "completes in the frame its time is up";
  EXPECT_FLOAT_EQ(T().LocalPosition().x, 4.0f);
  EXPECT_FALSE(h.IsActive());
  Frames(20);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(server.ActiveCount(), 0u);
}

TEST_F(TweenTest, ATweenStartedDuringAFrameEndsWithARoutineOfTheSameLength) {
  auto* s = obj->AddComponent<Starter>();
  Frames(20);
  ASSERT_GE(s->tweenEnded, 0);
  EXPECT_EQ(s->tweenEnded, s->routineEnded);
  EXPECT_EQ(s->tweenEnded, 8) << "started on frame 0, 0.5 s at 1/16 s a frame";
}

TEST_F(TweenTest, DelayHoldsTheTweenAndTheStartValueIsReadWhenItEnds) {
  Tween h = tween::MoveLocal(T(), {10, 0, 0}, 0.5f).SetDelay(0.25f);
  Frames(2);
  EXPECT_EQ(T().LocalPosition().x, 0.0f);
  T().SetLocalPosition({6, 0, 0});  // moved during the delay: the tween starts from here
  Frames(2);                        // 0.25 s: the delay is over
  EXPECT_FLOAT_EQ(T().LocalPosition().x, 6.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(T().LocalPosition().x, 8.0f);
  Frames(4);
  EXPECT_FLOAT_EQ(T().LocalPosition().x, 10.0f);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTest, ZeroDurationSetsTheValueInTheSameFrame) {
  struct Checker : Component {
    ENGINE_COMPONENT(Checker)
   public:
    bool made = false;
    float seenLate = -1;
    void OnUpdate() override {
      if (!made) tween::Scale(GetTransform(), 0.1f, 0.0f);
      made = true;
    }
    void OnLateUpdate() override {
      if (seenLate < 0) seenLate = GetTransform().LocalScale().x;
    }
  };
  auto* c = obj->AddComponent<Checker>();
  Frames(1);
  EXPECT_FLOAT_EQ(c->seenLate, 0.1f) << "applied after the updates, before the late updates";
  EXPECT_EQ(server.ActiveCount(), 0u);
}

TEST_F(TweenTest, EaseShapesTheProgress) {
  tween::MoveLocal(T(), {1, 0, 0}, 1.0f).SetEase(Ease::OutQuad);
  Frames(8);
  EXPECT_FLOAT_EQ(T().LocalPosition().x, 0.75f);
}

struct LoopCase {
  const char* name;
  int loops;
  LoopType type;
  std::vector<std::pair<int, float>> samples;  // (frames since start, expected x); 8 frames = one loop
  bool completes;
};

class TweenLoops : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoops, PlayTheirLoopsAndEndWhereTheyShould) {
  const LoopCase& c = GetParam();
  T().SetLocalPosition({1, 0, 0});
  int completions = 0;
  tween::MoveLocal(T(), {3, 0, 0}, 0.5f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
  int at = 0;
  for (auto [frame, x] : c.samples) {
    Frames(frame - at);
    at = frame;
    EXPECT_NEAR(T().LocalPosition().x, x, 1e-5f) << c.name << " at frame " << frame;
  }
  Frames(400);
  EXPECT_EQ(completions, c.completes ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TweenLoops,
    ::testing::Values(
        LoopCase{"once_for_0", 0, LoopType::Yoyo, {{4, 2}, {8, 3}, {12, 3}}, true},
        LoopCase{"once_for_1", 1, LoopType::Restart, {{4, 2}, {8, 3}}, true},
        LoopCase{"yoyo_x2_there_and_back", 2, LoopType::Yoyo, {{4, 2}, {8, 3}, {10, 2.5f}, {12, 2}, {16, 1}, {20, 1}}, true},
        LoopCase{"yoyo_x3_ends_at_the_end", 3, LoopType::Yoyo, {{12, 2}, {20, 2}, {24, 3}}, true},
        LoopCase{"restart_x3", 3, LoopType::Restart, {{4, 2}, {10, 1.5f}, {20, 2}, {24, 3}, {30, 3}}, true},
        LoopCase{"incremental_x3", 3, LoopType::Incremental, {{4, 2}, {12, 4}, {20, 6}, {24, 7}, {40, 7}}, true},
        LoopCase{"yoyo_forever", -1, LoopType::Yoyo, {{8, 3}, {16, 1}, {164, 2}, {168, 3}, {176, 1}}, false},
        LoopCase{"restart_forever_below_minus_one", -5, LoopType::Restart, {{4, 2}, {164, 2}}, false},
        LoopCase{"incremental_forever", -1, LoopType::Incremental, {{80, 21}, {84, 22}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, YoyoPlaysTheEaseBackwardsOnTheWayBack) {
  tween::MoveLocal(T(), {1, 0, 0}, 0.5f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
  Frames(4);
  EXPECT_FLOAT_EQ(T().LocalPosition().x, 0.25f);
  Frames(8);  // a quarter of the way back is the mirror of the way there
  EXPECT_FLOAT_EQ(T().LocalPosition().x, 0.25f);
}

TEST_F(TweenTest, ABigFrameCanCrossSeveralLoops) {
  tween::MoveLocal(T(), {1, 0, 0}, 0.1f).SetLoops(3, LoopType::Incremental);
  rt.StepFrame(0.25f);
  EXPECT_NEAR(T().LocalPosition().x, 2.5f, 1e-5f);
  rt.StepFrame(0.25f);
  EXPECT_FLOAT_EQ(T().LocalPosition().x, 3.0f);
  EXPECT_EQ(server.ActiveCount(), 0u);
}

TEST_F(TweenTest, UnusableDurationOrDelayIsLoggedAndTreatedAsZero) {
  log::Clear();
  tween::MoveLocal(T(), {5, 0, 0}, -1.0f);
  tween::Scale(T(), 2.0f, std::numeric_limits<float>::quiet_NaN()).SetDelay(std::numeric_limits<float>::infinity());
  EXPECT_GE(log::CountAtLeast(spdlog::level::warn), 2u);
  Frames(1);
  EXPECT_EQ(T().LocalPosition().x, 5.0f);
  EXPECT_EQ(T().LocalScale().x, 2.0f);
}

TEST(TweensWithoutServer, LogOnceAndDoNothing) {
  Runtime rt;
  SceneObject* o = rt.CreateObject("o");
  log::Clear();
  Tween a = tween::MoveLocal(o->GetTransform(), {1, 0, 0}, 0.1f).SetEase(Ease::OutBack);
  tween::Scale(o->GetTransform(), 2.0f, 0.1f);
  rt.RunFrames(10, kFrame);
  EXPECT_FALSE(a.IsActive());
  EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(0));
  EXPECT_LE(log::CountAtLeast(spdlog::level::err), 1u);
  EXPECT_EQ(tween::PauseTweensOf(o->GetTransform()), 0);
}

TEST(TweenInstall, IsIdempotent) {
  Runtime rt;
  TweenServer& a = InstallTweens(rt);
  TweenServer& b = InstallTweens(rt);
  EXPECT_EQ(&a, &b);
}

namespace {

// Notes the frame on which each of its timed things ends.
struct Timekeeper : Component {
  ENGINE_COMPONENT(Timekeeper)
 public:
  int64_t waitEnded = -1, callRan = -1;
  Routine Wait(float seconds) {
    co_await WaitSeconds{seconds};
    waitEnded = Runtime::Current().Time().frameCount;
  }
};

}  // namespace

// Six hours of play at 60 frames a second (1/60 is not exact in binary, so every frame rounds): the
// game and physics clocks, a wait, a scheduled call and a tween of six hours all end on the frame the
// time is up, and a half-second wait at the end still lasts 30 frames.
TEST(LongRun, SixHoursAtSixtyFramesASecondKeepTimeToTheFrame) {
  Runtime rt;
  InstallTweens(rt);
  SceneObject* o = rt.CreateObject("o");
  auto* k = o->AddComponent<Timekeeper>();
  constexpr float kDt = 1.0f / 60;
  constexpr float kSixHours = 6 * 3600;
  k->StartRoutine(k->Wait(kSixHours));
  k->Invoke([&] { k->callRan = rt.Time().frameCount; }, kSixHours);
  int64_t tweenEnded = -1;
  tween::MoveLocal(o->GetTransform(), {1, 0, 0}, kSixHours).OnComplete([&] { tweenEnded = rt.Time().frameCount; });

  // The frame on which the time first reaches six hours (frames count from 0).
  const int64_t lastFrame = int64_t(std::ceil(double(kSixHours) / double(kDt))) - 1;
  const int64_t frames = lastFrame + 1;
  rt.RunFrames(int(frames - 1), kDt);
  EXPECT_EQ(k->waitEnded, -1) << "not a frame early";
  EXPECT_EQ(k->callRan, -1);
  EXPECT_EQ(tweenEnded, -1);
  EXPECT_LT(o->GetTransform().LocalPosition().x, 1.0f);
  rt.StepFrame(kDt);
  EXPECT_EQ(k->waitEnded, lastFrame);
  EXPECT_EQ(k->callRan, lastFrame);
  EXPECT_EQ(tweenEnded, lastFrame);

  EXPECT_NEAR(rt.Time().time, double(frames) * double(kDt), 1e-4);
  EXPECT_NEAR(rt.Time().fixedTime, rt.Time().time, double(rt.Time().fixedDeltaTime));

  k->StartRoutine(k->Wait(0.5f));
  const int64_t started = rt.Time().frameCount;
  rt.RunFrames(40, kDt);
  EXPECT_EQ(k->waitEnded - started, 29) << "the 30th frame after the start (0.5 s) ends it";
}
