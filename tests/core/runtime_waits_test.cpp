#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace engine;

namespace {

struct Waiter : Component {
  ENGINE_COMPONENT(Waiter)
 public:
  int64_t resumed = -1;
  int fixedSteps = 0;
  Routine Wait(float seconds) {
    co_await WaitSeconds{seconds};
    resumed = Runtime::Current().Time().frameCount;
  }
  void OnFixedUpdate() override { ++fixedSteps; }
};

// A wait that can never end (NaN) or means nothing (negative) lasts until the next frame, with a warning.
TEST(RoutineWaits, NaNOrNegativeResumeAtTheNextFrameWithALogLine) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    float seconds;
    int warnings;
  };
  for (const Case c : {Case{kNaN, 1}, Case{-kNaN, 1}, Case{-1.0f, 1}, Case{-kInf, 1}, Case{0.0f, 0}}) {
    SCOPED_TRACE(testing::Message() << "wait " << c.seconds);
    Runtime rt;
    rt.RunFrames(3, 0.1f);
    auto* w = rt.CreateObject("w")->AddComponent<Waiter>();
    log::Clear();
    w->StartRoutine(w->Wait(c.seconds));
    EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), std::size_t(c.warnings));
    rt.RunFrames(2, 0.1f);
    EXPECT_EQ(w->resumed, 4) << "like a wait of 0 started between frames";
  }
}

TEST(ScheduledCalls, NaNDelayRunsAtOnceWithALogLine) {
  Runtime rt;
  auto* w = rt.CreateObject("w")->AddComponent<Waiter>();
  log::Clear();
  int calls = 0;
  w->Invoke([&] { ++calls; }, std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 1u);
  rt.StepFrame(0.1f);
  EXPECT_EQ(calls, 1);
}

// A time scale of 0 holds every timed thing where it is, for as long as it lasts, and 1 lets it go on from
// there: the game time, fixed steps, waits and scheduled calls alike; frames still run on the real time.
TEST(TimeScale, ZeroHoldsTimeStepsWaitsAndCallsAndOneResumesThem) {
  Runtime rt;
  auto* w = rt.CreateObject("w")->AddComponent<Waiter>();
  rt.StepFrame(0.1f);
  w->StartRoutine(w->Wait(0.25f));
  int calls = 0;
  w->Invoke([&] { ++calls; }, 0.25f);
  const int stepsBefore = w->fixedSteps;
  const double timeBefore = rt.Time().time;
  rt.SetTimeScale(0);
  const int64_t framesBefore = rt.Time().frameCount;
  rt.RunFrames(30, 0.1f);
  EXPECT_EQ(rt.Time().frameCount, framesBefore + 30) << "frames go on";
  EXPECT_EQ(rt.Time().time, timeBefore);
  EXPECT_EQ(rt.Time().deltaTime, 0.0f);
  EXPECT_FLOAT_EQ(rt.Time().unscaledDeltaTime, 0.1f);
  EXPECT_EQ(w->fixedSteps, stepsBefore);
  EXPECT_EQ(w->resumed, -1);
  EXPECT_EQ(calls, 0);
  rt.SetTimeScale(1);
  rt.RunFrames(2, 0.1f);
  EXPECT_EQ(w->resumed, -1) << "the wait resumes its count, it does not start it again";
  EXPECT_EQ(calls, 0);
  rt.RunFrames(1, 0.1f);
  EXPECT_NE(w->resumed, -1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(w->fixedSteps, stepsBefore + 15);
  for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    rt.SetTimeScale(bad);
    EXPECT_EQ(rt.Time().timeScale, 1.0f) << bad;
  }
}

}  // namespace
