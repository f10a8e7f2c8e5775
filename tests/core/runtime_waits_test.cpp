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
  Routine Wait(float seconds) {
    co_await WaitSeconds{seconds};
    resumed = Runtime::Current().Time().frameCount;
  }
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

}  // namespace
