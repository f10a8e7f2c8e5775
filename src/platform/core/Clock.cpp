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

}  // namespace engine
