// Saved values the game cannot read are kept under a backup key before a default replaces them.
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "support/store_raw_sql.h"
#include "support/store_temp_dir.h"
#include "save/GameData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

struct UnreadableCase {
  const char* key;
  std::string sqlValue;  // as written into the file by hand
  std::function<std::string(const GameData&)> read;
  const char* readsAs;
  std::function<void(GameData&)> writeDefault;  // what the game later stores there
};

std::string LevelNumber(const GameData& d) { return std::to_string(d.GetLevelNumber()); }
std::string Tutorial(const GameData& d) { return std::to_string(d.GetTutorial()); }
std::string Gold(const GameData& d) { return d.GetGold(); }
std::string Price(const GameData& d) { return d.HasKeyPrice() ? d.GetPrice() : "missing"; }
std::string LevelData(const GameData& d) { return d.HasKeyLevelData() ? "present" : "missing"; }
std::string BallData(const GameData& d) { return d.HasKeyBallData() ? "present" : "missing"; }
std::string Setting(const GameData& d) { return d.HasKeySetting() ? "present" : "missing"; }

void StoreLevel(GameData& d) { d.SetLevelNumber(2); }
void StoreTutorial(GameData& d) { d.SetTutorial(1); }
void StoreGold(GameData& d) { d.SetGold("15"); }
void StorePrice(GameData& d) { d.SetPrice("10"); }
void StoreLevelData(GameData& d) { d.SetLevelData(Level{20, 4, 50, 6, 2, 10, 5, 10, 100, 10}); }
void StoreBallData(GameData& d) { d.SetBallData(Position_Struct{{0, 0, 0}}); }
void StoreSetting(GameData& d) { d.SetSetting(Setting_{false, true}); }

const UnreadableCase kCases[] = {
    {"Level", "'abc'", LevelNumber, "1", StoreLevel},
    {"Level", "1099511627776", LevelNumber, "1", StoreLevel},  // 2^40: beyond 32 bits
    {"Level", "2.5", LevelNumber, "1", StoreLevel},
    {"Level", "x'0102'", LevelNumber, "1", StoreLevel},
    {"Tutorial", "'done'", Tutorial, "0", StoreTutorial},
    {"Gold", "'12ab'", Gold, "0", StoreGold},
    {"Gold", "''", Gold, "0", StoreGold},
    {"Gold", "'12\n'", Gold, "0", StoreGold},
    {"Gold", "500", Gold, "0", StoreGold},  // an integer where an amount text belongs
    {"Gold", "'" + std::string(200, '7') + "'", Gold, "", StoreGold},
    {"Price", "'abc'", Price, "missing", StorePrice},
    {"Price", "'x9'", Price, "missing", StorePrice},
    {"LevelData", "'not json'", LevelData, "missing", StoreLevelData},
    {"LevelData", "'{\"HelixLength\":\"20\"}'", LevelData, "missing", StoreLevelData},
    {"LevelData", "'[20,4,50]'", LevelData, "missing", StoreLevelData},
    {"LevelData", "7", LevelData, "missing", StoreLevelData},
    {"BallData", "'{\"Level\":\"2,0,1\"}'", BallData, "missing", StoreBallData},
    {"Setting", "'{\"Heptic\":1,\"Sound\":true}'", Setting, "missing", StoreSetting},
};

// Each value: read as its default with one error line, copied to "<key>.unreadable" exactly as the
// file held it, and still there after the game has stored a default over the original.
TEST(UnreadableBackupTest, UnreadableValuesAreKeptBeforeTheGameReplacesThem) {
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.sqlValue);
    StoreTempDir dir;
    const fs::path path = dir / "save.db";
    { engine::SqliteStore create(path); }
    RawSql(path, std::string("INSERT INTO kv VALUES ('") + c.key + "', " + c.sqlValue + ")");
    const std::string original = RawRow(path, c.key);
    const std::string backupKey = std::string(c.key) + ".unreadable";
    {
      engine::SqliteStore store(path);
      GameData data(store);
      engine::log::Clear();
      const std::string expected = *c.readsAs != '\0' ? c.readsAs : std::string(96, '9');
      EXPECT_EQ(c.read(data), expected);
      EXPECT_EQ(c.read(data), expected);  // the many readers of a value log it once
      EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
      const auto entries = engine::log::Recent();
      ASSERT_FALSE(entries.empty());
      EXPECT_NE(entries.back().text.find(backupKey), std::string::npos) << entries.back().text;
      EXPECT_EQ(entries.back().text.find('\n'), std::string::npos);
      c.writeDefault(data);
      EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
    }
    EXPECT_EQ(RawRow(path, backupKey), original);
    EXPECT_NE(RawRow(path, c.key), original);
    engine::SqliteStore reopened(path);
    GameData data(reopened);
    engine::log::Clear();
    (void)c.read(data);  // readable now: nothing more to keep
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 0u);
  }
}

// Readable values, including odd but valid ones, leave no backup behind.
TEST(UnreadableBackupTest, ReadableValuesAreNotCopied) {
  StoreTempDir dir;
  engine::SqliteStore store(dir / "save.db");
  GameData data(store);
  data.SetLevelNumber(-7);  // impossible but readable: mended in the copy handed out
  data.SetGold("007");
  data.SetPrice("0");
  data.SetLevelData(Level{});
  data.SetSetting(Setting_{});
  data.SetBallData(Position_Struct{});
  engine::log::Clear();
  EXPECT_EQ(data.GetLevelNumber(), 1);
  EXPECT_EQ(data.GetGold(), "007");
  EXPECT_EQ(data.GetPrice(), "0");
  EXPECT_TRUE(data.HasKeyLevelData() && data.HasKeySetting() && data.HasKeyBallData());
  for (const char* key : {"Level", "Gold", "Price", "LevelData", "Setting", "BallData"}) {
    EXPECT_FALSE(store.HasKey(std::string(key) + ".unreadable")) << key;
  }
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 0u);
}

// Over several runs: the first bad value is never replaced, the newest different one is kept beside it,
// and a bad value seen again (the player quit before anything was saved over it) writes nothing new.
TEST(UnreadableBackupTest, TheFirstBadValueIsKeptForGoodAndTheNewestBesideIt) {
  StoreTempDir dir;
  const fs::path path = dir / "save.db";
  const auto run = [&](const char* storedGold, bool saveOverIt) {
    engine::SqliteStore store(path);
    if (storedGold != nullptr) store.SetString("Gold", storedGold);  // hand-edited between runs
    GameData data(store);
    EXPECT_EQ(data.GetGold(), "0");
    if (saveOverIt) data.SetGold("40");
  };
  const auto backups = [&] {
    return RawRow(path, "Gold.unreadable") + " / " + RawRow(path, "Gold.unreadable.latest");
  };
  run("bad1", false);
  EXPECT_EQ(backups(), "text:'bad1' / ");
  run(nullptr, true);  // bad1 again: already kept
  EXPECT_EQ(backups(), "text:'bad1' / ");
  run("bad2", true);
  EXPECT_EQ(backups(), "text:'bad1' / text:'bad2'");
  run("bad2", true);
  EXPECT_EQ(backups(), "text:'bad1' / text:'bad2'");
  run("bad3", true);
  EXPECT_EQ(backups(), "text:'bad1' / text:'bad3'");
  run("bad1", true);  // the first one again: still one copy of it
  EXPECT_EQ(backups(), "text:'bad1' / text:'bad3'");
}

// A value written bad within the run (by a faulty caller) is reported again after the write.
TEST(UnreadableBackupTest, AWriteMakesTheNextUnreadableValueNews) {
  StoreTempDir dir;
  engine::SqliteStore store(dir / "save.db");
  GameData data(store);
  data.SetTutorial(1);
  store.SetString("Tutorial", "done");
  engine::log::Clear();
  EXPECT_EQ(data.GetTutorial(), 0);
  EXPECT_EQ(data.GetTutorial(), 0);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
  data.SetTutorial(2);
  store.SetString("Tutorial", "later");
  EXPECT_EQ(data.GetTutorial(), 0);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 2u);
  EXPECT_EQ(store.GetString("Tutorial.unreadable", ""), "done");
  EXPECT_EQ(store.GetString("Tutorial.unreadable.latest", ""), "later");
}

}  // namespace
