// The level record's life: first load, growth after each win, and the tutorial level.
#include "bus/GameSetting.h"
#include "save/LevelControllerAsset.h"
#include "save/Tutorial.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "save/RecordJson.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

const Level kExample{20, 4, 50, 6, 2, 10, 5, 10, 100, 10};

// The controller reaches its store through a getter: the lambda given to SetSavedData reads
// setting_.gameData, which points at data_, which writes to store_. Members are built in the order
// declared, so store_ must stay above data_.
class LevelProgressionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::log::Clear();
    setting_.gameData = &data_;
    controller_.SetSavedData([this] { return setting_.gameData; });
  }
  // Returns the record read back from the store, not the controller's CurrentLevel.
  Level Progressed(const Level& current, std::int32_t n) {
    controller_.CurrentLevel = current;
    controller_.LevelProgression(n);
    return data_.GetLevelData();
  }

  engine::MemoryStore store_;
  GameData data_{store_};
  GameSetting setting_;
  LevelControllerAsset controller_;
};

struct ProgressionCase {
  std::int32_t n;
  Level current;
  Level expected;
};

// Counting fields from the left, the 1st gains 1, the 9th gains the old 10th (100 + 10 = 110) and
// the 10th gains 45 (10 + 45 = 55). When n divides by 3 the 4th drops by 1, but not below 1. When
// n divides by 4 the 7th rises by 1 and is capped at 20, so even a 31 comes back to 20.
TEST_F(LevelProgressionTest, GrowsTheRecordByTheRule) {
  const ProgressionCase cases[] = {
      {12, kExample, {21, 4, 50, 5, 2, 10, 6, 10, 110, 55}},  // both every-third and every-fourth
      {7, kExample, {21, 4, 50, 6, 2, 10, 5, 10, 110, 55}},
      {2, kExample, {21, 4, 50, 6, 2, 10, 5, 10, 110, 55}},  // only height and health
      {3, kExample, {21, 4, 50, 5, 2, 10, 5, 10, 110, 55}},
      {4, kExample, {21, 4, 50, 6, 2, 10, 6, 10, 110, 55}},
      {5, kExample, {21, 4, 50, 6, 2, 10, 5, 10, 110, 55}},
      {3, {20, 4, 50, 2, 2, 10, 5, 10, 100, 10}, {21, 4, 50, 1, 2, 10, 5, 10, 110, 55}},
      {3, {20, 4, 50, 1, 2, 10, 5, 10, 100, 10}, {21, 4, 50, 1, 2, 10, 5, 10, 110, 55}},
      {4, {20, 4, 50, 6, 2, 10, 19, 10, 100, 10}, {21, 4, 50, 6, 2, 10, 20, 10, 110, 55}},
      {4, {20, 4, 50, 6, 2, 10, 20, 10, 100, 10}, {21, 4, 50, 6, 2, 10, 20, 10, 110, 55}},
      {4, {20, 4, 50, 6, 2, 10, 31, 10, 100, 10}, {21, 4, 50, 6, 2, 10, 20, 10, 110, 55}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("n = " + std::to_string(c.n));
    EXPECT_EQ(Progressed(c.current, c.n), c.expected);
    EXPECT_EQ(controller_.CurrentLevel, c.current);  // only the stored record grows
  }
}

// The step to level 2 sets the tutorial marker to 1 and removes the ball table but leaves the
// gold. The step to level 3 must leave both marker and table as they are.
TEST_F(LevelProgressionTest, ReachingLevelTwoEndsTheTutorialAndClearsTheTable) {
  data_.SetBallData(Position_Struct{{1, 0, 0}});
  data_.SetGold("30");
  Progressed(kExample, 2);
  EXPECT_EQ(data_.GetTutorial(), 1);
  EXPECT_FALSE(data_.HasKeyBallData());
  EXPECT_EQ(data_.GetGold(), "30");

  data_.SetTutorial(3);
  data_.SetBallData(Position_Struct{{1, 0, 0}});
  Progressed(kExample, 3);
  EXPECT_EQ(data_.GetTutorial(), 3);
  EXPECT_TRUE(data_.HasKeyBallData());
}

// Growth starts from CurrentLevel, not from the stored record, so repeating a step cannot grow the
// record twice.
TEST_F(LevelProgressionTest, SameLevelTwiceStoresTheSameRecord) {
  controller_.CurrentLevel = kExample;
  controller_.LevelProgression(8);
  const std::string first = store_.GetString("LevelData", "");
  controller_.LevelProgression(8);
  EXPECT_EQ(store_.GetString("LevelData", ""), first);
}

// Sums clamp to the 32-bit range instead of wrapping: kMax - 5 + 10 gives kMax. A 4th field of
// kMin still ends at its floor of 1, while the 7th has a cap but no floor, so kMin there becomes
// kMin + 1.
TEST_F(LevelProgressionTest, SumsStopAtTheIntegerLimits) {
  const ProgressionCase cases[] = {
      {12, {kMax, 4, 50, kMin, 2, 10, kMax, 10, kMax - 5, 10}, {kMax, 4, 50, 1, 2, 10, 20, 10, kMax, 55}},
      {5, {1, 4, 50, 6, 2, 10, 5, 10, 100, kMax - 20}, {2, 4, 50, 6, 2, 10, 5, 10, kMax, kMax}},
      {4, {1, 4, 50, 6, 2, 10, kMin, 10, kMin + 3, -10}, {2, 4, 50, 6, 2, 10, kMin + 1, 10, kMin, 35}},
      {5, {1, 4, 50, 6, 2, 10, 5, 10, 0, kMin}, {2, 4, 50, 6, 2, 10, 5, 10, kMin, kMin + 45}},
  };
  for (const auto& c : cases) {
    controller_.CurrentLevel = c.current;
    controller_.LevelProgression(c.n);
    // The raw stored text, so that no load-time mending hides the arithmetic.
    std::string error;
    const auto stored = record_json::ParseLevel(store_.GetString("LevelData", ""), error);
    ASSERT_TRUE(stored) << error;
    EXPECT_EQ(*stored, c.expected);
  }
}

TEST_F(LevelProgressionTest, FirstLoadStoresTheFirstLevelAndLaterLoadsReadIt) {
  const Level first{15, 3, 40, 5, 1, 5, 2, 5, 80, 20};
  controller_.SetDefaultLevel(first);
  EXPECT_EQ(controller_.SetLevelCredentials(), first);
  EXPECT_EQ(controller_.CurrentLevel, first);
  ASSERT_TRUE(data_.HasKeyLevelData());
  EXPECT_EQ(data_.GetLevelData(), first);

  // A later load takes the stored record, not the first level's.
  controller_.SetDefaultLevel(Level{99, 9, 9, 9, 9, 9, 9, 9, 9, 9});
  controller_.CurrentLevel = Level{};
  EXPECT_EQ(controller_.SetLevelCredentials(), first);

  // A win is seen at the next load.
  controller_.LevelProgression(2);
  EXPECT_EQ(controller_.CurrentLevel, first);
  // 2 divides by neither 3 nor 4, so only three fields move: 15 + 1 = 16, 80 + 20 = 100 and 20 +
  // 45 = 65.
  EXPECT_EQ(controller_.SetLevelCredentials(), (Level{16, 3, 40, 5, 1, 5, 2, 5, 100, 65}));
}

// The text is valid JSON, but the field is not a number. The load logs one error, returns the
// default level and writes it over the unreadable record.
TEST_F(LevelProgressionTest, UnreadableStoredRecordFallsBackToTheFirstLevel) {
  const Level first{15, 3, 40, 5, 1, 5, 2, 5, 80, 20};
  controller_.SetDefaultLevel(first);
  store_.SetString("LevelData", R"({"HelixLength":"lots"})");
  EXPECT_EQ(controller_.SetLevelCredentials(), first);
  EXPECT_EQ(data_.GetLevelData(), first);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
}

// With no getter set, loading returns the default level, and progression must leave CurrentLevel
// alone instead of failing.
TEST(LevelControllerNoDataTest, WorksWithoutSavedData) {
  LevelControllerAsset controller;
  controller.SetDefaultLevel(kExample);
  EXPECT_EQ(controller.SetLevelCredentials(), kExample);
  controller.LevelProgression(2);
  EXPECT_EQ(controller.CurrentLevel, kExample);
}

TEST(TutorialTest, CompleteOnceTheMarkerIsAboveZero) {
  engine::MemoryStore store;
  GameData data(store);
  EXPECT_FALSE(Tutorial::IsTutorialComplete(data));
  const std::pair<std::int32_t, bool> markers[] = {{0, false}, {1, true}, {2, true}, {3, true}};
  for (const auto& [marker, complete] : markers) {
    data.SetTutorial(marker);
    EXPECT_EQ(Tutorial::IsTutorialComplete(data), complete) << marker;
  }
}

// For this example the 2nd, 3rd, 5th and 10th fields come through unchanged; the 1st, 4th and 9th
// become 10, 7 and 300, and the 6th to 8th become 0.
TEST(TutorialTest, TutorialSettingKeepsOnlyTheSizesAndGrowth) {
  EXPECT_EQ(Tutorial::TutorialSetting(kExample), (Level{10, 4, 50, 7, 2, 0, 0, 0, 300, 10}));
}

}  // namespace
