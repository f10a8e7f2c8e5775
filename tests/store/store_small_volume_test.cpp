// A save on a nearly full phone: on volumes of 64 KiB to 1 MiB, where the whole save is a few KiB, every
// write of a long play must reach the disk. The write-ahead log is what fills such a volume first, so the
// store keeps it small, makes room by folding it into the file when a write finds the disk full, and frees
// a log that an earlier run left large. Each case mounts a tmpfs of its own (skipped where mounting is refused).
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "support/store_small_volume.h"
#include "support/store_temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

using engine::SqliteStore;
namespace fs = std::filesystem;

// The values a win writes, about as long as the game's own.
void WriteLevel(SqliteStore& store, int level, int& failures) {
  const std::string record = "{\"HelixLength\":" + std::to_string(20 + level) +
                             ",\"SlabSize\":4,\"Gaps\":75,\"GapSize\":4,\"GapRepeatRate\":2,\"NeutralSlab\":5,"
                             "\"DamageSlab\":15,\"GoldenSlab\":3,\"SlabHealthCount\":" +
                             std::to_string(100 + 45 * level * level) + ",\"SlabHealthIncrementFactor\":860}";
  failures += !store.SetString("Gold", std::to_string(1000 + 17 * level));
  failures += !store.SetString("BallData", "{\"Level\":[" + std::to_string(level % 7) + ",2,1,0,0,0]}");
  failures += !store.SetInt("Level", level);
  failures += !store.SetString("LevelData", record);
}

std::uintmax_t SizeOr0(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

class SmallVolumeTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::Clear(); }
  StoreTempDir dir_;
};

TEST_F(SmallVolumeTest, EveryLevelOfALongPlayReachesTheDisk) {
  constexpr int kLevels = 300;
  for (const std::size_t kib : {64u, 256u, 1024u}) {
    SCOPED_TRACE(std::to_string(kib) + " KiB");
    SmallVolume volume(dir_ / ("v" + std::to_string(kib)), kib);
    if (!volume.Mounted()) GTEST_SKIP() << volume.Why() << "; small volumes are not tested";
    const fs::path save = volume.Path() / "save.db";
    int failures = 0;
    std::uintmax_t mostUsed = 0;
    {
      SqliteStore store(save);
      ASSERT_TRUE(store.IsPersistent());
      for (int level = 1; level <= kLevels; ++level) {
        WriteLevel(store, level, failures);
        mostUsed = std::max(mostUsed, volume.Used());
      }
      EXPECT_EQ(failures, 0);
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_LE(SizeOr0(save.string() + "-wal"), 64u * 1024) << "the log stays small";
    }
    SqliteStore reopened(save);
    EXPECT_EQ(reopened.GetInt("Level", 1), kLevels);
    EXPECT_EQ(reopened.GetString("Gold", "0"), std::to_string(1000 + 17 * kLevels));
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 0u);
    std::printf("%zu KiB volume: %d levels written, level %d on disk, at most %ju KiB in use\n", kib, kLevels,
                reopened.GetInt("Level", 1), mostUsed / 1024);
  }
}

// A reader that holds the file open (a backup tool, say) keeps the log from starting over, so it grows; once
// the reader is gone and the disk has filled, the next write fails for lack of space. Folding the log into
// the file frees its space, and the write gets through on its second try without a word in the log.
TEST_F(SmallVolumeTest, AWriteThatFindsTheDiskFullMakesRoomAndTriesOnceMore) {
  SmallVolume volume(dir_ / "v", 512);
  if (!volume.Mounted()) GTEST_SKIP() << volume.Why() << "; small volumes are not tested";
  const fs::path save = volume.Path() / "save.db";
  SqliteStore store(save);
  ASSERT_TRUE(store.SetInt("Level", 1));

  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open_v2(save.c_str(), &reader, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM kv", nullptr, nullptr, nullptr), SQLITE_OK);
  for (int level = 2; level <= 20; ++level) ASSERT_TRUE(store.SetInt("Level", level));
  ASSERT_GT(SizeOr0(save.string() + "-wal"), 16u * 4096) << "the reader kept the log growing";
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);

  volume.Fill(volume.Path() / "filler");
  engine::log::Clear();
  EXPECT_TRUE(store.SetInt("Level", 21));
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 0u);
  EXPECT_EQ(SqliteStore(save, std::chrono::milliseconds(0)).GetInt("Level", 1), 21);
}

// A log that an earlier run left large (killed on a full disk) is folded into the file and freed on
// opening, so the next run saves again on the same volume.
TEST_F(SmallVolumeTest, ALogLeftLargeByAnEarlierRunIsFreedOnOpening) {
  SmallVolume volume(dir_ / "v", 1024);
  if (!volume.Mounted()) GTEST_SKIP() << volume.Why() << "; small volumes are not tested";
  const fs::path save = volume.Path() / "save.db";
  { SqliteStore first(save); }
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (int level = 1; level <= 150; ++level) {
      const std::string sql = "INSERT OR REPLACE INTO kv VALUES ('Level', " + std::to_string(level) + ")";
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
  }
  ASSERT_GT(SizeOr0(save.string() + "-wal"), 500u * 1024);
  volume.Fill(volume.Path() / "filler");

  SqliteStore store(save);
  EXPECT_EQ(store.GetInt("Level", 1), 150);
  EXPECT_TRUE(store.SetInt("Level", 151));
  EXPECT_TRUE(store.SetString("Gold", "500"));
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_LE(SizeOr0(save.string() + "-wal"), 64u * 1024);
}

}  // namespace
