#pragma once
// Frame timing and the local clock.
#include <cstdint>

namespace engine {

// Local clock in 100 ns ticks (the form the game seeds its random choices from).
class Clock {
 public:
  virtual ~Clock() = default;
  virtual int64_t NowTicks() const = 0;
};

// Wall clock: 100 ns ticks since 0001-01-01 in local time.
class SystemClock final : public Clock {
 public:
  int64_t NowTicks() const override;
};

// Advances only when told: headless runs repeat exactly.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(int64_t startTicks = 638000000000000000) : ticks_(startTicks) {}
  int64_t NowTicks() const override { return ticks_; }
  // Non-finite or negative spans are ignored; a span is at most a day.
  void AdvanceSeconds(double seconds) {
    if (!(seconds > 0)) return;
    ticks_ += int64_t((seconds < 86400.0 ? seconds : 86400.0) * 1e7);
  }

 private:
  int64_t ticks_;
};

// Deltas are floats; the running clocks are doubles, so a run of hours keeps sub-microsecond steps
// (a float clock loses whole frames after an hour and drifts by a percent after six).
struct FrameTime {
  float deltaTime = 0;           // of this frame (the fixed step while inside a fixed step)
  float unscaledDeltaTime = 0;
  float smoothDeltaTime = 0;     // exponentially smoothed frame time
  double time = 0;               // seconds since start, advanced per frame
  float fixedDeltaTime = 0.02f;  // physics step
  double fixedTime = 0;
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is counted as this long
  int64_t frameCount = 0;
  int targetFrameRate = -1;      // -1: platform default
  bool inFixedStep = false;
};

}  // namespace engine
