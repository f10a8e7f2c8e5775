// The window's opening size for its display and the frame limiter's sleeps.
#include "platform/sdl/WindowFit.h"

#include <gtest/gtest.h>

namespace {

using engine::FitWindowToDisplay;
using engine::FrameSleepMilliseconds;

TEST(WindowFit, ShrinksToTheUsableDisplayKeepingTheAspectAndNeverGrows) {
  struct Case {
    glm::ivec2 wanted, usable, expected;
  };
  const Case cases[] = {
      {{720, 1280}, {1920, 1040}, {549, 977}},   // a 1080-line screen with a task bar: 94% of 1040 high
      {{720, 1280}, {2560, 1600}, {720, 1280}},  // fits: unchanged
      {{720, 1280}, {500, 2000}, {500, 888}},    // too narrow: the width decides
      {{720, 1280}, {0, 0}, {720, 1280}},        // unknown display
      {{0, -5}, {1920, 1080}, {1, 1}},           // nonsense asks for the smallest window
  };
  for (const Case& c : cases) {
    const glm::ivec2 got = FitWindowToDisplay(c.wanted, c.usable);
    EXPECT_EQ(got, c.expected) << c.usable.x << "x" << c.usable.y << " gave " << got.x << "x" << got.y;
  }
}

TEST(WindowFit, FrameLimiterSleepsTheRestOfTheFrameUnlessVsyncPaces) {
  struct Case {
    double elapsed;
    int target;
    bool vsync;
    int refresh;
    uint32_t expected;
  };
  const Case cases[] = {
      {0.004, 60, false, 0, 13},     // 16.67 - 4 ms, rounded up: never faster than the target
      {0.020, 60, false, 0, 0},      // late already
      {0.010, 30, true, 60, 24},     // vsync at 60 Hz does not hold a 30 Hz target
      {0.004, 60, true, 60, 0},      // vsync paces it
      {0.004, 60, true, 0, 0},       // unknown refresh counts as 60 Hz
      {0.004, 60, true, 144, 13},    // a fast display: the limiter still waits
      {0.0, 0, false, 0, 0},         // no target
      {0.0, 5000, false, 0, 1},      // targets above 1000 count as 1000
  };
  for (const Case& c : cases)
    EXPECT_EQ(FrameSleepMilliseconds(c.elapsed, c.target, c.vsync, c.refresh), c.expected)
        << c.elapsed << " s at " << c.target << " fps, vsync " << c.vsync << " " << c.refresh << " Hz";
}

}  // namespace
