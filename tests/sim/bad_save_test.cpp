// The real boot chain and play scene on saves holding one bad value each (a hand edit, a corrupted
// file): the game reaches play, says what it repaired in short lines, plays a level to its end with the
// simulator's bot, and keeps the values that were good.
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "support/store_raw_sql.h"
#include "save/GameData.h"
#include "save/RecordJson.h"
#include "sim/Bot.h"
#include "sim/GameHost.h"
#include "sim/Simulator.h"
#include "sim/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The level may end above 3, because a win during the test raises it, so the check at the end is
// "at least 3" and not "equal to 3".
constexpr int kGoodLevel = 3;
// The two flags differ, so a reset that gives both the same value, or a swap of the two, fails the
// comparison at the end of the test.
const Setting_ kGoodSetting{false, true};

// Builds an SQL string literal by doubling each single quote: it's becomes 'it''s'. The result is
// pasted as it is into the INSERT statement.
std::string Quoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("''") : std::string(1, c);
  return q + "'";
}

// Starts from the same ten values that WriteGoodSave stores, so the edited members are the sole
// difference from the good record. The parameter is a plain function pointer, so the lambdas
// passed in cannot capture anything.
std::string LevelJson(void (*edit)(Level&)) {
  Level level{20, 4, 50, 6, 2, 10, 5, 10, 100, 10};
  edit(level);
  return Quoted(record_json::ToJson(level));
}

struct BadSave {
  const char* what;
  const char* key;     // nullptr: the whole file is garbage
  // An SQL expression, so its quoting decides the stored type: 0 is an integer, '0' is text.
  std::string sqlValue;
  bool unreadable;     // the value cannot be used as stored, so it must be kept under KEY.unreadable
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadSave; a failing case then prints its description.
void PrintTo(const BadSave& c, std::ostream* out) { *out << c.what; }

// A row marked false holds a value that can be read but is out of range, such as level 0; the test
// then does not look for a kept copy. The descriptions matter too: the test compares some of them
// as text, so rewording "level 2147483647" or the "HelixLength" rows changes what is checked.
std::vector<BadSave> Cases() {
  const std::string layout1000 = [] {
    std::string s = "'{\"Level\":[";
    for (int i = 0; i < 1000; ++i) s += (i ? ",1" : "1");
    return s + "]}'";
  }();
  return {
      {"garbage bytes instead of a database", nullptr, "", false},
      {"level data not JSON", "LevelData", "'{HelixLength: 20'", true},
      {"level data of the wrong shape", "LevelData", "'[20,4,50]'", true},
      {"level data member of the wrong type", "LevelData", "'{\"HelixLength\":\"20\"}'", true},
      {"layout not JSON", "BallData", "'0,0,1'", true},
      {"layout of the wrong shape", "BallData", "'{\"Level\":{\"a\":1}}'", true},
      {"layout member of the wrong type", "BallData", "'{\"Level\":[\"1\",0]}'", true},
      {"setting not JSON", "Setting", "'sound on'", true},
      {"setting member of the wrong type", "Setting", "'{\"Heptic\":1,\"Sound\":true}'", true},
      {"level -7", "Level", "-7", false},
      {"level 0", "Level", "0", false},
      {"level 2^40", "Level", "1099511627776", true},
      {"HelixLength 0", "LevelData", LevelJson([](Level& l) { l.HelixLength = 0; }), false},
      {"HelixLength 100000", "LevelData", LevelJson([](Level& l) { l.HelixLength = 100000; }), false},
      {"HelixLength 2147483647", "LevelData", LevelJson([](Level& l) { l.HelixLength = 2147483647; }), false},
      {"SlabHealthCount negative", "LevelData", LevelJson([](Level& l) { l.SlabHealthCount = -50; }), false},
      {"SlabHealthCount 2147483647", "LevelData", LevelJson([](Level& l) { l.SlabHealthCount = 2147483647; }), false},
      {"negative chance settings", "LevelData", LevelJson([](Level& l) {
         l.Gaps = -1;
         l.NeutralSlab = -10;
         l.DamageSlab = -20;
         // Added to the other three, this gives -2147483678, below the 32-bit minimum of
         // -2147483648, so the row also covers a sum that would overflow.
         l.GoldenSlab = -2147483647;
       }),
       false},
      {"layout of 0 entries", "BallData", "'{\"Level\":[]}'", true},
      {"layout of 5 entries", "BallData", "'{\"Level\":[1,0,2,0,1]}'", true},
      {"layout of 7 entries", "BallData", "'{\"Level\":[1,0,2,0,1,0,3]}'", true},
      {"layout of 1000 entries", "BallData", layout1000, true},
      {"layout with levels above the highest", "BallData", "'{\"Level\":[31,0,2147483647,0,0,0]}'", true},
      {"gold not digits", "Gold", "'12ab'", true},
      {"gold of 200 digits", "Gold", Quoted(std::string(200, '7')), true},
      {"gold of 1,000,000 digits", "Gold", Quoted(std::string(1'000'000, '9')), true},
      {"gold with a newline", "Gold", "'40\n'", true},
      {"price 0", "Price", "'0'", false},
      {"price abc", "Price", "'abc'", true},
      {"price x9", "Price", "'x9'", true},
      {"price past 32 bits", "Price", "'4294967296'", true},
      {"price 2^40", "Price", "'1099511627776'", true},
      {"tutorial step done", "Tutorial", "'done'", true},
      {"tutorial step -1", "Tutorial", "-1", false},
      {"tutorial step 9", "Tutorial", "9", false},
      {"level 2147483647", "Level", "2147483647", false},
  };
}

// A save of a player on level 3 past the tutorial, with 40 gold and sound on.
void WriteGoodSave(const fs::path& path) {
  // The store is local, so it is destroyed on return, before the test puts the bad value into the
  // same file.
  engine::SqliteStore store(path);
  GameData data(store);
  data.Initialization();
  data.SetLevelNumber(kGoodLevel);
  data.SetTutorial(1);
  data.SetGold("40");
  // Differs from the first price, "10", so a price that was reset can be told from the one saved
  // here.
  data.SetPrice("2");
  data.SetSetting(kGoodSetting);
  data.SetLevelData(Level{20, 4, 50, 6, 2, 10, 5, 10, 100, 10});
  data.SetBallData(Position_Struct{{1, 1, 0, 0, 0, 0}});
}

}  // namespace

class BadSaveTest : public ::testing::TestWithParam<BadSave> {};

// Each bad value is repaired, the game reaches play and a level is played to its end (one test per case,
// so that they run side by side).
TEST_P(BadSaveTest, IsRepairedAndALevelIsPlayed) {
  {
    const BadSave& c = GetParam();
    SCOPED_TRACE(c.what);
    // Declared before the store and the host, so it is destroyed after both of them.
    sim::TempDir dir;
    const fs::path path = dir.Path() / "save.db";
    if (c.key) {
      WriteGoodSave(path);
      // Replaces the one row under this key and leaves the good values beside it. For "level 0"
      // the statement is INSERT OR REPLACE INTO kv VALUES ('Level', 0).
      RawSql(path, std::string("INSERT OR REPLACE INTO kv VALUES ('") + c.key + "', " + c.sqlValue + ")");
    } else {
      // The explicit length is needed because the text holds a zero byte, which would otherwise
      // end it early: 2 + 23 + 3 = 28 bytes. The temporary stream closes at the end of the
      // statement, so the bytes are in the file before the store opens it.
      std::ofstream(path, std::ios::binary) << std::string("\x13\x37garbage, not a database\xff\x00\x01", 28);
    }

    // Drops what writing the good save logged, so the warnings counted below come from opening and
    // playing the bad one.
    engine::log::Clear();
    engine::SqliteStore store(path);
    auto host = sim::MakeGameHost(store);
    sim::SimConfig config;
    config.plays = 1;
    config.bootSeconds = 30;
    // A tower at its height limit is played through like any other.
    const bool tallest = std::string(c.what).find("HelixLength 2") == 0 || std::string(c.what).find("HelixLength 1") == 0;
    config.stuckSeconds = 300;
    sim::Bot bot;
    const sim::SimResult result = sim::Simulator(*host, config).Run(bot);
    ASSERT_FALSE(result.stuck) << result.message;
    // Has to stop the test on failure, since the next line reads plays[0]. A win and a loss both
    // pass.
    ASSERT_EQ(result.plays.size(), 1u);
    if (tallest) std::printf("%s: %s after %.0f simulated s, %.0f ms\n", c.what, result.plays[0].outcome == sim::Outcome::Win ? "won" : "lost", result.plays[0].simSeconds, result.plays[0].wallMs);

    std::size_t warnings = 0;
    for (const auto& e : engine::log::Recent()) {
      // The bound catches a message that repeats the bad value, such as the gold of 1,000,000
      // digits.
      EXPECT_LT(e.text.size(), 1000u) << e.text.substr(0, 200);
      warnings += e.level >= spdlog::level::warn;
    }
    if (c.unreadable || tallest) {
      EXPECT_GT(warnings, 0u) << "the repair was not logged";
    }

    GameData data(store);
    if (!c.key) {
      EXPECT_FALSE(store.MovedAsidePath().empty()) << "the garbage file is kept aside";
      // With the whole file replaced there are no good values left to compare, so the remaining
      // checks do not apply.
      return;
    }
    if (c.unreadable) {
      EXPECT_TRUE(store.HasKey(std::string(c.key) + ".unreadable")) << "the bad value was not kept";
    }
    // The good values: the level is not reset, the tutorial stays done, the settings stay as they were.
    const std::string key = c.key;
    if (key != "Level") { EXPECT_GE(data.GetLevelNumber(), kGoodLevel) << "the level was reset"; }
    if (key != "Tutorial") { EXPECT_EQ(data.GetTutorial(), 1) << "the tutorial marker was reset"; }
    if (key == "Tutorial") {
      EXPECT_GE(data.GetTutorial(), 1) << "past level 1 the marker is a step of the level-2 tutorial";
      EXPECT_LE(data.GetTutorial(), 3) << "past level 1 the marker is a step of the level-2 tutorial";
    }
    if (key == "Price" && c.unreadable) { EXPECT_EQ(data.GetPrice(), "10") << "the first price replaces it"; }
    // One more level would not fit in 32 bits, so the number must stay the same even if the bot
    // wins.
    if (c.what == std::string("level 2147483647")) { EXPECT_EQ(data.GetLevelNumber(), 2147483647); }
    if (key != "Setting") { EXPECT_EQ(data.GetSetting(), kGoodSetting) << "the settings were reset"; }
  }
}

INSTANTIATE_TEST_SUITE_P(BadSave, BadSaveTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BadSave>& info) {
                           // GoogleTest wants unique names without spaces or punctuation, so those
                           // are dropped: "level -7" becomes "level7". Two descriptions that
                           // differ in punctuation alone would clash.
                           std::string name;
                           for (const char* p = info.param.what; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });
