// Many level plays on one store: nothing piles up from play to play. Plays of the same tower size (a loss
// replays its level, so every level after the first loss is played at least twice) must hold the same
// resident memory within 10 %, the open descriptors stay where they were after the first play, and the
// live objects at the load of a level's scene come back to the same count each time it is loaded.
//
// MT_SOAK_PLAYS sets the plays (30 by default); `MT_SOAK_PLAYS=1000 build/tests/tests_sim
// --gtest_filter=Soak.*` is the long run (about ten minutes), which prints its figures.
#include "sim/Bot.h"
#include "sim/GameHost.h"
#include "platform/store/SqliteStore.h"
#include "sim/Simulator.h"
#include "sim/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>

TEST(Soak, ManyPlaysOnOneStoreKeepMemoryDescriptorsAndObjectsFlat) {
  const char* n = std::getenv("MT_SOAK_PLAYS");
  const int plays = n && std::atoi(n) > 0 ? std::atoi(n) : 30;
  sim::TempDir dir;
  engine::SqliteStore store(dir.Path() / "save.db");
  auto host = sim::MakeGameHost(store);
  sim::SimConfig config;
  config.plays = plays;
  sim::Bot bot;
  const sim::SimResult result = sim::Simulator(*host, config).Run(bot);
  ASSERT_FALSE(result.stuck) << result.message;
  ASSERT_EQ(int(result.plays.size()), plays);

  struct SameTower {
    long firstRssKb = 0, mostRssKb = 0;
    int count = 0;
  };
  std::map<int, SameTower> byRows;
  int wins = 0, mostFiles = 0, leastFiles = 1 << 30;
  const int firstFiles = result.plays.front().openFiles;
  for (const sim::LevelPlay& p : result.plays) {
    wins += p.outcome == sim::Outcome::Win;
    mostFiles = std::max(mostFiles, p.openFiles);
    leastFiles = std::min(leastFiles, p.openFiles);
    EXPECT_EQ(p.openFiles, firstFiles) << "play " << p.play;
    SameTower& same = byRows[p.rows];
    if (same.count++ == 0) same.firstRssKb = p.rssKb;
    same.mostRssKb = std::max(same.mostRssKb, p.rssKb);
  }
  double worstGrowth = 0;
  for (const auto& [rows, same] : byRows) {
    if (same.count < 2) continue;
    const double growth = double(same.mostRssKb) / double(same.firstRssKb) - 1.0;
    worstGrowth = std::max(worstGrowth, growth);
    EXPECT_LE(growth, 0.10) << rows << " rows: " << same.firstRssKb << " kB first, " << same.mostRssKb << " kB most";
  }
  // A loss reloads the same level: the objects at its load must be what they were at the level's first load.
  std::size_t objectDrift = 0;
  for (std::size_t i = 1; i < result.plays.size(); ++i) {
    const sim::LevelPlay &before = result.plays[i - 1], &again = result.plays[i];
    if (again.level != before.level) continue;
    const std::size_t drift = again.objects > before.objects ? again.objects - before.objects : before.objects - again.objects;
    objectDrift = std::max(objectDrift, drift);
    EXPECT_EQ(again.objects, before.objects) << "play " << again.play << " of level " << again.level;
  }
  std::printf("soak: %d plays (%d wins), %zu tower sizes; resident %ld kB after play 1, %ld kB after play %d; "
              "worst growth at an equal tower %.1f %%; open files %d..%d; object drift on a reload %zu\n",
              plays, wins, byRows.size(), result.plays.front().rssKb, result.plays.back().rssKb, plays,
              100 * worstGrowth, leastFiles, mostFiles, objectDrift);
}
