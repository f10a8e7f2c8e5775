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

// Wall clock: 100 ns ticks since 0001-01-01 in local time, in whole microseconds on every platform (the
// local time is read once, then carried on by the steady clock).
class SystemClock final : public Clock {
 public:
  int64_t NowTicks() const override;
};

// Headless runs: the frame loop moves it on (AdvanceSeconds), and so does every read, by a deterministic
// step of about what the game does between two reads on the real clock (a slab of the tower is built
// between the builder's reseeds). A clock that stood still during a frame would give every slab of a tower
// the same seed. Readings come in whole microseconds, as the wall clock's do. Same start, same readings.
// A step of 0 gives a clock that only frames move, read as it stands.
class VirtualClock final : public Clock {
 public:
  // Mean step of a read: one slab's creation on the real clock (measured on the desktop build: 4 us on average, 2 us median).
  static constexpr int64_t kTicksPerRead = 40;

  explicit VirtualClock(int64_t startTicks = 638000000000000000, int64_t ticksPerRead = kTicksPerRead)
      : ticks_(startTicks), ticksPerRead_(ticksPerRead > 0 ? ticksPerRead : 0) {}
  int64_t NowTicks() const override;
  // Non-finite or negative spans are ignored; a span is at most a day.
  void AdvanceSeconds(double seconds) {
    if (!(seconds > 0)) return;
    ticks_ += int64_t((seconds < 86400.0 ? seconds : 86400.0) * 1e7);
  }

 private:
  mutable int64_t ticks_;
  mutable uint64_t reads_ = 0;
  int64_t ticksPerRead_;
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
  float timeScale = 1.0f;        // game time per real second; 0 holds everything timed still (no fixed steps)
  int64_t frameCount = 0;
  int targetFrameRate = -1;      // -1: platform default
  bool inFixedStep = false;
};

}  // namespace engine
