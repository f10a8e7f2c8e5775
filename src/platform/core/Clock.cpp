#include "platform/core/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {

int64_t SystemClock::NowTicks() const {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto sinceEpoch = duration_cast<microseconds>(now.time_since_epoch()).count();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  constexpr int64_t kEpochTicks = 621355968000000000;  // 1970-01-01 in ticks since 0001-01-01
  return kEpochTicks + sinceEpoch * 10 + int64_t(local.tm_gmtoff) * 10'000'000;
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
