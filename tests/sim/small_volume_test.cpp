// Real play on a nearly full phone: the simulator plays 40 levels on a save alone on a volume of 64 KiB,
// 256 KiB or 1 MiB (a tmpfs mounted for the test; skipped where mounting is refused). The whole save is a
// few KiB, so every level the play reached must be on disk afterwards, and the game never says that it
// stopped saving. Prints the table of levels reached and stored.
#include "platform/store/SqliteStore.h"
#include "support/store_small_volume.h"
#include "sim/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Plays `plays` levels on `store`; the simulator's own log goes to `log`. True when it ended by itself.
bool Play(const fs::path& store, const fs::path& jsonl, const fs::path& log, int plays) {
  const std::string storeArg = store.string(), jsonArg = jsonl.string(), playsArg = std::to_string(plays);
  const pid_t child = fork();
  if (child == 0) {
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
      dup2(out, STDOUT_FILENO);
      dup2(out, STDERR_FILENO);
    }
    execl(MT_SIM_EXE, MT_SIM_EXE, "--store", storeArg.c_str(), "--json", jsonArg.c_str(), "--levels",
          playsArg.c_str(), "--quiet", "--no-progress", static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The level the play reached: the last play's level, plus one when it was won.
int LevelReached(const fs::path& jsonl) {
  int reached = 1;
  std::ifstream in(jsonl);
  std::string line;
  while (std::getline(in, line)) {
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.contains("level")) continue;
    reached = j["level"].get<int>() + (j["outcome"] == "win" ? 1 : 0);
  }
  return reached;
}

std::size_t Mentions(const fs::path& file, const std::string& text) {
  std::ifstream in(file);
  std::string line;
  std::size_t n = 0;
  while (std::getline(in, line)) n += line.find(text) != std::string::npos;
  return n;
}

TEST(SmallVolume, EveryLevelReachedIsOnDisk) {
  constexpr int kPlays = 40;
  sim::TempDir dir;
  std::printf("| volume | plays | level reached | level on disk | volume in use after |\n|---|---|---|---|---|\n");
  for (const std::size_t kib : {64u, 256u, 1024u}) {
    SCOPED_TRACE(std::to_string(kib) + " KiB");
    SmallVolume volume(dir.Path() / ("v" + std::to_string(kib)), kib);
    if (!volume.Mounted()) GTEST_SKIP() << volume.Why() << "; small volumes are not tested";
    const fs::path save = volume.Path() / "save.db";
    const fs::path jsonl = dir.Path() / ("plays" + std::to_string(kib) + ".jsonl");
    const fs::path log = dir.Path() / ("sim" + std::to_string(kib) + ".log");
    ASSERT_TRUE(Play(save, jsonl, log, kPlays));
    const std::uintmax_t used = volume.Used();
    const int reached = LevelReached(jsonl);

    engine::SqliteStore stored(save);
    const int onDisk = stored.GetInt("Level", 1);
    std::printf("| %zu KiB | %d | %d | %d | %ju KiB |\n", kib, kPlays, reached, onDisk, used / 1024);
    EXPECT_GT(reached, 10) << "the play must get somewhere";
    EXPECT_EQ(onDisk, reached);
    EXPECT_EQ(Mentions(log, "not being saved"), 0u);
  }
}

}  // namespace
