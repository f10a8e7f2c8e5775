// The gold counter reads a hand-edited save: whatever the stored texts hold, they reach the log as short
// single lines.
#include "currency/Currency_Manager.h"
#include "bus/GameSetting.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

class GameDataTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::Clear(); }

  engine::MemoryStore store_;
  GameData data_{store_};
};

// Whatever a hand-edited save holds, it reaches the log as short single lines.
TEST_F(GameDataTest, StoredTextsReachTheLogAsShortSingleLines) {
  const std::string mebibyte(1 << 20, '7');
  const std::pair<const char*, std::string> stored[] = {
      {"Gold", "12\n" + mebibyte},
      {"Gold", mebibyte + "\r\nx"},
      {"LevelData", "{\"HelixLength\":tru\ne" + mebibyte},
      {"LevelData", "{\"HelixLength\":\"" + mebibyte + "\n\"}"},
      {"BallData", "[\n" + mebibyte},
      {"Setting", "{\"Sound\":\"\n" + mebibyte + "\"}"},
      {"LevelData", std::string(5000, '\x03')},  // escapes are four characters each
      {"Gold", std::string(5000, '\x7f')},
  };
  GameSetting setting;
  setting.gameData = &data_;
  for (const auto& [key, text] : stored) {
    SCOPED_TRACE(key);
    engine::MemoryStore store;
    data_.SetStore(&store);
    store.SetString(key, text);
    engine::log::Clear();
    {
      engine::Runtime rt;
      engine::SceneObject* counter = rt.CreateObject("GoldCounter");
      counter->SetActive(false);
      counter->AddComponent<Currency_Manager>()->gameSetting = &setting;
      counter->SetActive(true);
    }
    (void)data_.GetLevelData();
    (void)data_.GetBallData();
    (void)data_.GetSetting();
    const auto entries = engine::log::Recent();
    EXPECT_GE(engine::log::CountAtLeast(spdlog::level::err), 1u);
    for (const auto& entry : entries) {
      EXPECT_LT(entry.text.size(), 800u);
      EXPECT_EQ(entry.text.find_first_of("\r\n"), std::string::npos) << entry.text;
    }
  }
  data_.SetStore(&store_);
}

}  // namespace
