// The virtual clock moves on with every read, as the wall clock does while the game works, and repeats.
#include "platform/core/Clock.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>
#include <vector>

using engine::SystemClock;
using engine::VirtualClock;

namespace {

std::vector<int64_t> Readings(VirtualClock& clock, int n) {
  std::vector<int64_t> r;
  for (int i = 0; i < n; ++i) r.push_back(clock.NowTicks());
  return r;
}

}  // namespace

TEST(VirtualClock, EveryReadMovesOnInWholeMicrosecondsAboutTheMeanStep) {
  VirtualClock clock(638000000000000003);
  const auto r = Readings(clock, 10'000);
  int64_t distinct = 0;
  for (std::size_t i = 0; i < r.size(); ++i) {
    EXPECT_EQ(r[i] % 10, 0) << "reading " << i;
    if (i > 0) {
      EXPECT_GE(r[i], r[i - 1]);
      distinct += r[i] != r[i - 1];
    }
  }
  EXPECT_GT(distinct, 9'000) << "consecutive reads must not share a seed";
  const double mean = double(r.back() - r.front()) / double(r.size() - 1);
  EXPECT_NEAR(mean, double(VirtualClock::kTicksPerRead), 2.0);
}

TEST(VirtualClock, SameStartSameReadingsAndFramesAddTheirTime) {
  VirtualClock a(638000000000000000), b(638000000000000000);
  EXPECT_EQ(Readings(a, 500), Readings(b, 500));
  a.AdvanceSeconds(1.0);
  b.AdvanceSeconds(1.0);
  const int64_t ra = a.NowTicks();
  EXPECT_EQ(ra, b.NowTicks());
  VirtualClock c(638000000000000000);
  Readings(c, 500);
  for (double bad : {-1.0, 0.0, std::numeric_limits<double>::quiet_NaN()}) c.AdvanceSeconds(bad);
  c.AdvanceSeconds(1.0);
  EXPECT_EQ(c.NowTicks(), ra);
  VirtualClock still(5000, 0);  // a zero step: only frames move it
  EXPECT_EQ(still.NowTicks(), 5000);
  EXPECT_EQ(still.NowTicks(), 5000);
}

// The wall clock reads in whole microseconds, never goes back, and tells the local time.
TEST(SystemClock, ReadsTheLocalTimeInWholeMicrosecondsAndNeverGoesBack) {
  SystemClock clock;
  int64_t last = clock.NowTicks();
  for (int i = 0; i < 1000; ++i) {
    const int64_t now = clock.NowTicks();
    EXPECT_EQ(now % 10, 0);
    EXPECT_GE(now, last);
    last = now;
  }
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const int64_t expected = 621355968000000000 + (int64_t(t) + int64_t(local.tm_gmtoff)) * 10'000'000;
  EXPECT_NEAR(double(last - expected), 0.0, 2e7) << "within two seconds of the local time";
}
