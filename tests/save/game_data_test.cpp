// The saved-data accessor: defaults, stored text forms, and unreadable records.
#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "support/store_temp_dir.h"
#include "save/GameData.h"
#include "save/GamePrefKeys.h"
#include "save/RecordJson.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Gives each test an empty in-memory store and a GameData on top of it, so a test can write
// through one and look through the other. store_ is declared before data_ because members are
// built in that order, and data_ needs the store when it is constructed.
class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::Clear(); }
  // Counts everything at error level or above since the last Clear, so a test that clears midway
  // measures just what follows.
  std::size_t Errors() const { return engine::log::CountAtLeast(spdlog::level::err); }

  engine::MemoryStore store_;
  GameData data_{store_};
};

TEST_F(GameDataTest, EmptyStoreGivesTheDefaults) {
  EXPECT_EQ(data_.GetLevelNumber(), 1);
  EXPECT_EQ(data_.GetTutorial(), 0);
  EXPECT_EQ(data_.GetGold(), "0");
  EXPECT_EQ(data_.GetPrice(), "1");
  EXPECT_EQ(data_.GetGameVersionKey(1), 0);
  EXPECT_FALSE(data_.GameVersionHasKey(1));
  EXPECT_FALSE(data_.HasKeyLevelData());
  EXPECT_FALSE(data_.HasKeyBallData());
  EXPECT_FALSE(data_.HasKeyPrice());
  EXPECT_FALSE(data_.HasKeySetting());
  EXPECT_EQ(store_.Size(), 0u);  // reading writes nothing
  // An absent key is a normal first start, not a fault, so the defaults come back without a
  // warning.
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 0u);
}

TEST_F(GameDataTest, InitializationMarksVersionOneOnce) {
  data_.Initialization();
  EXPECT_TRUE(data_.GameVersionHasKey(1));
  EXPECT_EQ(data_.GetGameVersionKey(1), 1);
  EXPECT_EQ(store_.GetInt("GameVersion1", 0), 1);
  EXPECT_EQ(store_.Size(), 1u);

  // A value other than 1 shows that the second Initialization leaves an existing mark alone
  // instead of writing 1 over it.
  data_.SetGameVerionKey(1, 7);
  data_.Initialization();
  EXPECT_EQ(data_.GetGameVersionKey(1), 7);
  EXPECT_EQ(store_.Size(), 1u);
  EXPECT_FALSE(data_.GameVersionHasKey(2));
}

TEST_F(GameDataTest, ValuesLandUnderTheirKeys) {
  data_.SetGold("1234");
  data_.SetPrice("10");
  data_.SetLevelNumber(5);
  data_.SetTutorial(3);
  data_.SetGameVerionKey(12, 4);
  // Read straight from the store with fallbacks that differ from the values set, so a value saved
  // under another key would fail here instead of passing by default.
  EXPECT_EQ(store_.GetString("Gold", ""), "1234");
  EXPECT_EQ(store_.GetString("Price", ""), "10");
  EXPECT_EQ(store_.GetInt("Level", 0), 5);
  EXPECT_EQ(store_.GetInt("Tutorial", 0), 3);
  EXPECT_EQ(store_.GetInt("GameVersion12", 0), 4);
  EXPECT_TRUE(data_.HasKeyPrice());
  EXPECT_EQ(data_.GetLevelNumber(), 5);
  EXPECT_EQ(data_.GetTutorial(), 3);
}

// Saved values are found by these exact texts. Changing a spelling would make everything stored
// under the old one look absent, so this test fails on any such edit.
TEST_F(GameDataTest, KeyTableSpellsEveryKey) {
  EXPECT_EQ(GamePrefKeys::GameVersion, "GameVersion");
  EXPECT_EQ(GamePrefKeys::Gold, "Gold");
  EXPECT_EQ(GamePrefKeys::Level, "Level");
  EXPECT_EQ(GamePrefKeys::Tutorial, "Tutorial");
  EXPECT_EQ(GamePrefKeys::Upgrade, "Upgrade");
  EXPECT_EQ(GamePrefKeys::StoreCards, "StoreCards");
  EXPECT_EQ(GamePrefKeys::toggleReward, "toggleReward");
  EXPECT_EQ(GamePrefKeys::BallData, "BallData");
  EXPECT_EQ(GamePrefKeys::LevelData, "LevelData");
  EXPECT_EQ(GamePrefKeys::Price, "Price");
  EXPECT_EQ(GamePrefKeys::Setting, "Setting");
  // The number is appended in decimal, so versions 1 and 10 get separate keys.
  EXPECT_EQ(GamePrefKeys::GameVersionKey(1), "GameVersion1");
  EXPECT_EQ(GamePrefKeys::GameVersionKey(10), "GameVersion10");
}

TEST_F(GameDataTest, RecordsAreStoredAsCompactJsonInFieldOrder) {
  // The ten values follow the member order of Level, which is also the order in the JSON text
  // below; ten mostly different numbers make a swapped pair visible.
  const Level level{21, 4, 50, 5, 2, 10, 6, 10, 110, 55};
  data_.SetLevelData(level);
  EXPECT_EQ(store_.GetString("LevelData", ""),
            R"({"HelixLength":21,"SlabSize":4,"Gaps":50,"GapSize":5,"GapRepeatRate":2,"NeutralSlab":10,)"
            R"("DamageSlab":6,"GoldenSlab":10,"SlabHealthCount":110,"SlabHealthIncrementFactor":55})");
  EXPECT_TRUE(data_.HasKeyLevelData());
  EXPECT_EQ(data_.GetLevelData(), level);

  const Position_Struct layout{{2, 0, 1, 0, 0, 0}};
  data_.SetBallData(layout);
  EXPECT_EQ(store_.GetString("BallData", ""), R"({"Level":[2,0,1,0,0,0]})");
  EXPECT_TRUE(data_.HasKeyBallData());
  EXPECT_EQ(data_.GetBallData(), layout);

  // Zeros are written out and the array keeps its length, so a table of six empty slots does not
  // turn into a table with no slots.
  data_.SetBallData(Position_Struct{std::vector<std::int32_t>(6, 0)});
  EXPECT_EQ(store_.GetString("BallData", ""), R"({"Level":[0,0,0,0,0,0]})");
  EXPECT_EQ(data_.GetBallData().Level, std::vector<std::int32_t>(6, 0));

  const Setting_ setting{false, true};
  data_.SetSetting(setting);
  EXPECT_EQ(store_.GetString("Setting", ""), R"({"Heptic":false,"Sound":true})");
  EXPECT_TRUE(data_.HasKeySetting());
  EXPECT_EQ(data_.GetSetting(), setting);
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(GameDataTest, ExtremeValuesRoundTrip) {
  const Level level{kMax, kMax, kMin, kMax, kMin, -1, 0, kMax, kMin, kMax};
  data_.SetLevelData(level);
  std::string error;
  // Parses the stored text directly, because GetLevelData mends some members and would hide
  // whether the save itself was exact.
  EXPECT_EQ(record_json::ParseLevel(store_.GetString("LevelData", ""), error), level);  // stored exactly
  // Handed out with the negative counts mended; chance settings below 0 already mean "never".
  EXPECT_EQ(data_.GetLevelData(), (Level{kMax, kMax, kMin, kMax, 0, -1, 0, kMax, 0, kMax}));
  const Position_Struct layout{{kMin, kMax, 0}};
  // No warning check here: the read gives back kMin and kMax as they were stored, even though no
  // real ball level has such values.
  data_.SetBallData(layout);
  EXPECT_EQ(data_.GetBallData(), layout);  // the merge table fits it
}

TEST_F(GameDataTest, MissingMembersReadAsZeroOrFalse) {
  // Members are matched by name, not position: GapSize comes before SlabSize in this text and both
  // still land in their own fields, while the unknown member is ignored.
  store_.SetString("LevelData", R"({"HelixLength":9,"GapSize":3,"SlabSize":2,"Unknown":"x"})");
  EXPECT_TRUE(data_.HasKeyLevelData());
  EXPECT_EQ(data_.GetLevelData(), (Level{9, 2, 0, 3, 0, 0, 0, 0, 0, 0}));

  store_.SetString("Setting", R"({"Sound":true})");
  EXPECT_EQ(data_.GetSetting(), (Setting_{false, true}));
  // An object without Level is still a readable record, so the key counts as present and the
  // layout is empty; no error is logged, unlike for text that cannot be parsed.
  store_.SetString("BallData", "{}");
  EXPECT_TRUE(data_.HasKeyBallData());
  EXPECT_TRUE(data_.GetBallData().Level.empty());
  EXPECT_EQ(Errors(), 0u);
}

TEST_F(GameDataTest, DeleteBallDataLeavesEveryOtherKey) {
  data_.Initialization();
  data_.SetGold("5");
  data_.SetPrice("10");
  data_.SetLevelNumber(3);
  data_.SetTutorial(1);
  data_.SetLevelData(Level{5, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  data_.SetSetting(Setting_{true, true});
  data_.SetBallData(Position_Struct{{1, 2}});
  // Eight keys at this point: version mark, gold, price, level number, tutorial, level record,
  // setting and ball layout. The size must then drop to seven, which shows that exactly one was
  // removed.
  const std::size_t before = store_.Size();

  data_.DeleteBallData();
  EXPECT_FALSE(data_.HasKeyBallData());
  EXPECT_EQ(store_.Size(), before - 1);
  EXPECT_EQ(data_.GetGold(), "5");
  EXPECT_EQ(data_.GetPrice(), "10");
  EXPECT_EQ(data_.GetLevelNumber(), 3);
  EXPECT_EQ(data_.GetTutorial(), 1);
  EXPECT_TRUE(data_.HasKeyLevelData());
  EXPECT_TRUE(data_.HasKeySetting());
  EXPECT_TRUE(data_.GameVersionHasKey(1));
  data_.DeleteBallData();  // deleting again is harmless
  EXPECT_EQ(store_.Size(), before - 1);
}

TEST(GameDataRestartTest, AmountTextsSurviveARestartUnchanged) {
  StoreTempDir dir;
  // 96 digits, far beyond any integer type, so the amount survives only if it is kept as text all
  // the way through the database.
  const std::string gold = "9" + std::string(95, '0');
  const std::string price = "000120";  // stored exactly as passed, leading zeros too
  {
    // The inner scope destroys this store before the same file is opened again, so the values read
    // later come from disk and not from this object.
    engine::SqliteStore store(dir / "save.db");
    GameData data(store);
    data.SetGold(gold);
    data.SetPrice(price);
    data.SetLevelData(Level{21, 4, 50, 5, 2, 10, 6, 10, 110, 55});
  }
  engine::SqliteStore store(dir / "save.db");
  GameData data(store);
  EXPECT_EQ(data.GetGold(), gold);
  EXPECT_EQ(data.GetPrice(), price);
  EXPECT_EQ(data.GetLevelData(), (Level{21, 4, 50, 5, 2, 10, 6, 10, 110, 55}));
}

// One unreadable text and the key it is stored under; the key also decides which Has call is
// tried.
struct BadRecord {
  const char* key;
  std::string text;
};

// Each of these counts as no record at all, logged once, and stays in the store untouched.
TEST_F(GameDataTest, UnreadableRecordsCountAsMissing) {
  // Besides broken syntax, the rows cover valid JSON of the wrong shape or type. 2147483648 and
  // -2147483649 lie one step outside the 32-bit range, and 4294967296 would become 0 if it were
  // simply narrowed. Numbers do not pass as booleans, nor booleans as numbers.
  const BadRecord cases[] = {
      {"LevelData", "not json"},
      {"LevelData", ""},
      {"LevelData", R"({"HelixLength":20)"},
      {"LevelData", "[20,4,50]"},
      {"LevelData", "42"},
      {"LevelData", R"({"HelixLength":"20"})"},
      {"LevelData", R"({"GapSize":null})"},
      {"LevelData", R"({"SlabSize":1.5})"},
      {"LevelData", R"({"SlabSize":true})"},
      {"LevelData", R"({"SlabHealthCount":2147483648})"},
      {"LevelData", R"({"SlabHealthCount":-2147483649})"},
      {"LevelData", R"({"SlabHealthCount":1e40})"},
      {"BallData", R"({"Level":"2,0,1"})"},
      {"BallData", R"({"Level":[1,"2"]})"},
      {"BallData", R"({"Level":[4294967296]})"},
      {"BallData", R"({"Level":{"0":1}})"},
      {"BallData", "null"},
      {"Setting", R"({"Heptic":1,"Sound":true})"},
      {"Setting", R"({"Sound":"true"})"},
      {"Setting", "true"},
  };
  for (const auto& bad : cases) {
    SCOPED_TRACE(std::string(bad.key) + " = " + bad.text);
    engine::MemoryStore store;
    GameData data(store);
    store.SetString(bad.key, bad.text);
    // Cleared after the bad text is stored, so the single error counted below comes from the Has
    // call.
    engine::log::Clear();

    const std::string key = bad.key;
    const bool has = key == "LevelData" ? data.HasKeyLevelData()
                     : key == "BallData" ? data.HasKeyBallData()
                                         : data.HasKeySetting();
    EXPECT_FALSE(has);
    EXPECT_EQ(Errors(), 1u);
    // The fallback would show up if the record had been deleted; unreadable text must stay as it
    // was.
    EXPECT_EQ(store.GetString(bad.key, "<gone>"), bad.text);
  }
}

TEST_F(GameDataTest, UnreadableRecordsReadAsEmptyRecords) {
  store_.SetString("LevelData", "garbage");
  store_.SetString("BallData", "garbage");
  store_.SetString("Setting", "garbage");
  // An unreadable record starts as all zeros, then gets the same mending as a readable one: the
  // three sizes, HelixLength, SlabSize and GapSize, are raised to 1.
  EXPECT_EQ(data_.GetLevelData(), (Level{1, 1, 0, 1, 0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(data_.GetBallData().Level.empty());
  EXPECT_EQ(data_.GetSetting(), Setting_{});
  // One error for each of the three records read.
  EXPECT_EQ(Errors(), 3u);
}

TEST_F(GameDataTest, RecordOfTheWrongKindCountsAsMissing) {
  // An integer sits where record text is expected. It is reported like unreadable text, and the
  // integer itself is left in place.
  store_.SetInt("LevelData", 5);
  EXPECT_FALSE(data_.HasKeyLevelData());
  EXPECT_EQ(Errors(), 1u);
  EXPECT_EQ(store_.GetInt("LevelData", 0), 5);
}

TEST_F(GameDataTest, UnreadableTextIsLoggedShortened) {
  // 16 characters of opening plus 10000 of filler give 10016 bytes, and the log entry has to state
  // that full size although it shows just the beginning.
  const std::string text = "{\"HelixLength\":\n" + std::string(10000, 'x');
  store_.SetString("LevelData", text);
  EXPECT_FALSE(data_.HasKeyLevelData());
  // Kept in a local because line below is a reference into it.
  const auto entries = engine::log::Recent();
  ASSERT_FALSE(entries.empty());
  const std::string& line = entries.back().text;
  EXPECT_LT(line.size(), 800u);
  EXPECT_NE(line.find("LevelData"), std::string::npos);
  // The line break appears as the four characters \x0a, so the entry stays on one line in the log.
  EXPECT_NE(line.find("{\"HelixLength\":\\x0axxx"), std::string::npos);
  EXPECT_NE(line.find(std::to_string(text.size()) + " bytes"), std::string::npos);

  // The parser's own message quotes the token it stopped at: an unclosed string is the whole text.
  store_.SetString("Setting", "{\"Heptic\":\"" + std::string(10000, 'y'));
  EXPECT_FALSE(data_.HasKeySetting());
  // The limit holds for the whole entry, so the parser's message must be shortened as well as the
  // quoted record.
  EXPECT_LT(engine::log::Recent().back().text.size(), 800u);
}

TEST_F(GameDataTest, SizesBelowOneAreLoadedAsOne) {
  const std::string stored =
      R"({"HelixLength":0,"SlabSize":-3,"Gaps":50,"GapSize":-2147483648,"GapRepeatRate":2,"NeutralSlab":10,)"
      R"("DamageSlab":5,"GoldenSlab":10,"SlabHealthCount":100,"SlabHealthIncrementFactor":10})";
  store_.SetString("LevelData", stored);
  EXPECT_TRUE(data_.HasKeyLevelData());
  EXPECT_EQ(data_.GetLevelData(), (Level{1, 1, 50, 1, 2, 10, 5, 10, 100, 10}));
  // One warning for each raised size: 0, -3 and -2147483648 each become 1. The record is readable,
  // so none of this counts as an error.
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 3u);
  EXPECT_EQ(Errors(), 0u);
  EXPECT_EQ(store_.GetString("LevelData", ""), stored);  // the loaded copy is mended, not the saved one
}

TEST(GameDataNoStoreTest, WithoutAStoreGettersGiveDefaultsAndSettersAreSkipped) {
  GameData data;
  engine::log::Clear();
  data.Initialization();
  data.SetGold("5");
  data.SetLevelData(Level{});
  data.DeleteBallData();
  EXPECT_EQ(data.GetGold(), "0");
  EXPECT_EQ(data.GetLevelNumber(), 1);
  EXPECT_EQ(data.GetPrice(), "1");
  EXPECT_FALSE(data.HasKeyLevelData());
  // Three setters, a delete, Initialization and several getters ran without a store, yet they
  // share a single error.
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);  // one line for the run, not one per call

  engine::MemoryStore store;
  // A store can be attached after construction, and calls from then on reach it.
  data.SetStore(&store);
  data.SetGold("5");
  EXPECT_EQ(data.GetGold(), "5");
}

}  // namespace

namespace {

// Errors are counted too, since they rank above warnings; tests that need to tell them apart check
// Errors() as well.
std::size_t Warnings() { return engine::log::CountAtLeast(spdlog::level::warn); }

TEST_F(GameDataTest, ImpossibleLevelNumbersReadAsOneAndAreLoggedOnce) {
  for (const std::int32_t stored : {0, -5, kMin}) {
    SCOPED_TRACE(stored);
    store_.SetInt("Level", stored);
    // The same data_ serves all three values, so a count of one after each clear shows that the
    // warning comes once per new bad value, not once per run.
    engine::log::Clear();
    EXPECT_EQ(data_.GetLevelNumber(), 1);
    EXPECT_EQ(data_.GetLevelNumber(), 1);  // the HUD, the table, the builder... all read it
    EXPECT_EQ(Warnings(), 1u);
    // The fallback 9 matches none of the stored values, so a removed key would be noticed.
    EXPECT_EQ(store_.GetInt("Level", 9), stored);  // the store is left as it is
  }
  store_.SetInt("Level", 7);
  engine::log::Clear();
  EXPECT_EQ(data_.GetLevelNumber(), 7);
  EXPECT_EQ(Warnings(), 0u);
}

TEST_F(GameDataTest, NegativeCountsInTheLevelRecordReadAsZero) {
  store_.SetString("LevelData",
                   R"({"HelixLength":20,"SlabSize":4,"Gaps":-7,"GapSize":6,"GapRepeatRate":-1,"NeutralSlab":-2,)"
                   R"("DamageSlab":5,"GoldenSlab":10,"SlabHealthCount":-100,"SlabHealthIncrementFactor":-45})");
  // GapRepeatRate, SlabHealthCount and SlabHealthIncrementFactor become 0, while Gaps at -7 and
  // NeutralSlab at -2 keep their values.
  EXPECT_EQ(data_.GetLevelData(), (Level{20, 4, -7, 6, 0, -2, 5, 10, 0, 0}));
  EXPECT_EQ(Warnings(), 3u);  // one per mended count; chance settings below 0 already mean "never"
  EXPECT_EQ(Errors(), 0u);
}

// A layout with a name for failure messages; logged says whether reading it should give one
// warning or none.
struct LayoutCase {
  const char* name;
  std::vector<std::int32_t> levels;
  bool logged;
};

// Layouts come back as stored (the merge table fits them to its slots); those no table can hold say so.
TEST_F(GameDataTest, ImpossibleBallLayoutsAreLogged) {
  // Both limits are inclusive: kHighestBallLevel passes and one more is logged. The row with too
  // many slots uses the valid level 1 throughout, so its length is the sole reason for the
  // warning. Three bad entries in one layout still give a single warning.
  const LayoutCase cases[] = {
      {"usual", {2, 0, 1, 0, 0, 0}, false},
      {"highest level", {GameData::kHighestBallLevel, 0}, false},
      {"no slots", {}, true},
      {"too many slots", std::vector<std::int32_t>(GameData::kMostTableSlots + 1, 1), true},
      {"negative level", {1, -1, 0}, true},
      {"level too high", {0, GameData::kHighestBallLevel + 1}, true},
      {"every entry wrong", {kMin, kMax, -3}, true},
  };
  for (const auto& layout : cases) {
    SCOPED_TRACE(layout.name);
    data_.SetBallData(Position_Struct{layout.levels});
    // Cleared after the save, so the counts below cover the read alone.
    engine::log::Clear();
    EXPECT_EQ(data_.GetBallData().Level, layout.levels);
    EXPECT_EQ(Warnings(), layout.logged ? 1u : 0u);
    EXPECT_EQ(Errors(), 0u);
  }
}

TEST_F(GameDataTest, SettersSayWhetherTheValueWasStored) {
  EXPECT_TRUE(data_.SetGold("5"));
  EXPECT_TRUE(data_.SetLevelData(Level{}));
  // No ball layout was saved in this test, so success means the record is absent afterwards, not
  // that something was removed.
  EXPECT_TRUE(data_.DeleteBallData());
  store_.SetFailWrites(true);
  EXPECT_FALSE(data_.SetGold("6"));
  EXPECT_FALSE(data_.SetLevelNumber(2));
  EXPECT_FALSE(data_.SetTutorial(1));
  EXPECT_FALSE(data_.SetPrice("10"));
  EXPECT_FALSE(data_.SetSetting(Setting_{}));
  EXPECT_FALSE(data_.SetBallData(Position_Struct{{1}}));
  EXPECT_FALSE(data_.SetGameVerionKey(1, 1));
  // Deleting counts as a write: it fails here even though there is no ball layout to delete.
  EXPECT_FALSE(data_.DeleteBallData());
  EXPECT_FALSE(GameData().SetGold("1"));  // no store at all
}

}  // namespace
