#include "platform/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

// The wall clock now, in 100 ns ticks of local time.
int64_t WallTicks() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto sinceEpoch = duration_cast<microseconds>(now.time_since_epoch()).count();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  constexpr int64_t kEpochTicks = 621355968000000000;  // 1970-01-01 in ticks since 0001-01-01
  return kEpochTicks + sinceEpoch * 10 + int64_t(local.tm_gmtoff) * 10'000'000;
}

}  // namespace

int64_t SystemClock::NowTicks() const {
  // The local time once, carried on by the steady clock. A browser gives the wall clock in whole
  // milliseconds, in which a tower builds a hundred slabs or more (all of them would reseed alike); its
  // steady clock has microseconds, as the desktop's wall clock does.
  using namespace std::chrono;
  struct Anchor {
    int64_t ticks;
    steady_clock::time_point steady;
  };
  static const Anchor anchor{WallTicks(), steady_clock::now()};
  return anchor.ticks + duration_cast<microseconds>(steady_clock::now() - anchor.steady).count() * 10;
}

int64_t VirtualClock::NowTicks() const {
  // The step varies from half to one and a half times the mean, as real work does (splitmix64 of the
  // read count: the same on every platform).
  uint64_t z = ++reads_ * 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  if (ticksPerRead_ <= 0) return ticks_;  // a still clock reads as it was set
  ticks_ += ticksPerRead_ / 2 + int64_t(z % uint64_t(ticksPerRead_ + 1));
  return ticks_ - ticks_ % 10;  // whole microseconds
}

}  // namespace engine
