// Real play killed at random moments: the simulator plays on a file store in a child process that gets
// SIGKILL after a random wall time, over and over on the same store. After every kill the store must open
// as the database it was, every record must read without repair, the level never goes down, and no write
// the game had finished before the kill is missing: the simulator prints a play's line only after the play
// scene was loaded again, so a win it reported has its level number on disk. The next run must start from
// what was found (the level of its first play is the one read after the previous kill, once a win's
// journal left by the kill was finished as the game's start would).
//
// Gold is not compared across kills: a purchase rightly lowers it. What makes a purchase safe is the write
// order (the table layout with the new ball first, then the lowered gold), so a kill between the two
// leaves the ball and the old gold; the layout must therefore always read as a table the game can hold.
//
// MT_KILLS sets the number of kills (20 by default); `bash scripts/killtest 100` runs the long version.
#include "flow/LevelAdvance.h"
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "save/GameData.h"
#include "save/GamePrefKeys.h"
#include "sim/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>

namespace {

struct LastPlay {
  int level = 0;
  bool win = false;
  int firstLevel = 0;  // level of the run's first reported play; 0 when none was reported
  int plays = 0;
};

LastPlay ReadPlays(const std::filesystem::path& jsonl) {
  LastPlay last;
  std::ifstream in(jsonl);
  std::string line;
  while (std::getline(in, line)) {
    const auto j = nlohmann::json::parse(line, nullptr, false);  // the line being written at the kill may be cut
    if (j.is_discarded() || !j.contains("level")) continue;
    last.level = j["level"].get<int>();
    last.win = j["outcome"] == "win";
    if (last.plays++ == 0) last.firstLevel = last.level;
  }
  return last;
}

// Starts the simulator on `store` and kills it after `afterMs` of wall time. False when it ended by itself.
bool RunAndKill(const std::filesystem::path& store, const std::filesystem::path& jsonl, unsigned seed, int afterMs) {
  const std::string storeArg = store.string(), jsonArg = jsonl.string(), seedArg = std::to_string(seed);
  const pid_t child = fork();
  if (child == 0) {
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    execl(MT_SIM_EXE, MT_SIM_EXE, "--store", storeArg.c_str(), "--json", jsonArg.c_str(), "--seed", seedArg.c_str(),
          "--levels", "100000", "--quiet", "--no-progress", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
  const bool killed = kill(child, SIGKILL) == 0;
  int status = 0;
  waitpid(child, &status, 0);
  return killed && WIFSIGNALED(status);
}

int KillCount() {
  const char* n = std::getenv("MT_KILLS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 20;
}

}  // namespace

TEST(KilledPlay, EveryKillLeavesAStoreThatOpensReadsAndContinuesWithNoFinishedWriteLost) {
  sim::TempDir dir;
  const auto store = dir.Path() / "save.db";
  const auto jsonl = dir.Path() / "plays.jsonl";
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> afterMs(150, 1500);
  const int kills = KillCount();
  int storedLevel = 1, levelsGained = 0, killsSurvived = 0, journalsLeft = 0;

  for (int k = 0; k < kills; ++k) {
    std::filesystem::remove(jsonl);
    const bool killed = RunAndKill(store, jsonl, unsigned(k + 1), afterMs(random));
    ASSERT_TRUE(killed) << "kill " << k + 1 << ": the simulator ended before it was killed";
    const LastPlay plays = ReadPlays(jsonl);

    engine::log::Clear();
    engine::SqliteStore opened(store);
    ASSERT_EQ(opened.GetAccess(), engine::SqliteStore::Access::Saving) << "kill " << k + 1;
    ASSERT_TRUE(opened.MovedAsidePath().empty()) << "kill " << k + 1 << ": the save was moved aside";
    GameData data(opened);
    const bool journal = opened.HasKey(GamePrefKeys::LevelAdvance);
    journalsLeft += journal;
    // The run just killed started from the level found after the previous kill (a journal finishes a win).
    if (plays.plays > 0) {
      EXPECT_EQ(plays.firstLevel, storedLevel) << "kill " << k + 1;
    }
    level_advance::RepairSavedProgress(data);  // what the next start does first (one line when it repairs)
    engine::log::Clear();
    const int level = data.GetLevelNumber();
    // Each record the game has written so far (a kill before the first start's writes leaves some missing).
    if (data.HasKeyLevelData()) (void)data.GetLevelData();
    if (opened.HasKey(GamePrefKeys::Gold)) (void)data.GetGold();
    if (opened.HasKey(GamePrefKeys::Price)) (void)data.GetPrice();
    if (data.HasKeySetting()) (void)data.GetSetting();
    (void)data.GetTutorial();
    const Position_Struct layout = data.HasKeyBallData() ? data.GetBallData() : Position_Struct{};
    std::string errors;
    for (const auto& e : engine::log::Recent())
      if (e.level >= spdlog::level::warn) errors += e.text + "\n";
    EXPECT_EQ(errors, "") << "kill " << k + 1 << ": a record did not read as written";
    for (const auto key : {GamePrefKeys::Gold, GamePrefKeys::Level, GamePrefKeys::BallData, GamePrefKeys::LevelData,
                           GamePrefKeys::Price, GamePrefKeys::Setting})
      EXPECT_FALSE(opened.HasKey(std::string(key) + ".unreadable")) << "kill " << k + 1 << ": " << key;
    if (opened.HasKey(GamePrefKeys::BallData)) {
      EXPECT_FALSE(layout.Level.empty()) << "kill " << k + 1;
      EXPECT_LE(layout.Level.size(), GameData::kMostTableSlots) << "kill " << k + 1;
    }

    // Nothing goes back, and a win the simulator reported (its writes were done) is on disk.
    EXPECT_GE(level, storedLevel) << "kill " << k + 1 << ": the level went down";
    if (plays.plays > 0) {
      EXPECT_GE(level, plays.level + (plays.win ? 1 : 0)) << "kill " << k + 1 << ": a win was lost";
    }
    levelsGained += level - storedLevel;
    storedLevel = level;
    ++killsSurvived;
  }
  std::printf("kills survived %d of %d, level 1 -> %d (%d levels gained), win journals left by a kill %d\n",
              killsSurvived, kills, storedLevel, levelsGained, journalsLeft);
  EXPECT_GT(levelsGained, 0) << "the runs must make progress between kills";
}
