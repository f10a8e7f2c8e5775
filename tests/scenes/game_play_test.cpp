// The whole game, headless: the real scenes from the boot scene on, played only through pointer events.
#include "flow/GameManager.h"
#include "flow/GameSetting.h"
#include "flow/StaticEvents.h"
#include "merge/MergeManager.h"
#include "merge/PurchaseManager.h"
#include "platform/input/PointerInput.h"
#include "platform/store/MemoryStore.h"
#include "scenes/Backends.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"
#include "support/game_bot.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct HeadlessGame {
  HeadlessGame() {
    scenes::InstallHeadlessBackends(rt);
    pointer = rt.GetServer<engine::PointerInput>();
    scenes::RegisterGameScenes(rt, assets);
    rt.Scenes().Register("Empty", [](engine::Runtime&) {});
  }
  // Runs frames until the play scene is up and its tower is built; false after `seconds`.
  bool WaitForPlayScene(double seconds) {
    const double end = rt.Time().time + seconds;
    while (rt.Time().time < end) {
      bot.Frames(1);
      if (rt.Scenes().ActiveSceneName() == scenes::kPlayScene && rt.FindObjectOfType<GameManager>()) {
        bot.Frames(3);
        bot.MeasureGapColumn();
        return true;
      }
    }
    return false;
  }
  engine::UIButton* Button(const char* name) {
    engine::SceneObject* o = rt.Find(name);
    return o ? o->GetComponent<engine::UIButton>() : nullptr;
  }
  // What a player does before the drop: buy while gold and room allow, then merge every equal pair.
  void BuyAndMerge() {
    for (int i = 0; i < 6; ++i) {
      auto* table = rt.FindObjectOfType<MergeManager>();
      if (!table || table->IsSlotAvailable() < 0) break;
      if (!PurchaseManager::CanBuy(assets.gameData.GetGold(), assets.gameData.GetPrice())) break;
      ASSERT_TRUE(bot.Click(Button("Purchase Button")));
      bot.Frames(20);
    }
    for (int i = 0; i < 6 && bot.MergeOnce(); ++i) bot.Frames(20);
  }
  // One play of the current level; true when it was won (the dialog is then up).
  bool PlayOnce() {
    const int level = assets.gameData.GetLevelNumber();
    if (level > 1) {
      BuyAndMerge();
      bot.Frames(20);
      EXPECT_TRUE(bot.Click(Button("Drop Button"))) << "level " << level;
    }
    bot.Frames(30);
    bot.MeasureGapColumn();
    EXPECT_TRUE(bot.AimUntilDecided(assets.setting, 90.0)) << "level " << level << " never ended";
    return assets.setting.IsLevelCompleteStatus();
  }

  engine::MemoryStore store;
  scenes::GameAssets assets{store, /*soundOn=*/false};
  engine::Runtime rt;
  engine::PointerInput* pointer = nullptr;
  gamebot::Bot bot{rt, [this](gamebot::Press press, glm::vec2 at) {
                     if (press == gamebot::Press::Down) pointer->Down(at);
                     if (press == gamebot::Press::Move) pointer->Move(at);
                     if (press == gamebot::Press::Up) pointer->Up(at);
                   }};
};

TEST(GamePlay, FirstThreeLevelsAreWonFromAFreshStoreThroughThePointer) {
  HeadlessGame game;
  std::vector<std::string> scenesSeen;
  game.rt.Scenes().LoadScene(scenes::kBootScene);
  for (int i = 0; i < 60 * 8 && game.rt.Scenes().ActiveSceneName() != scenes::kPlayScene; ++i) {
    game.bot.Frames(1);
    const std::string& name = game.rt.Scenes().ActiveSceneName();
    if (scenesSeen.empty() || scenesSeen.back() != name) scenesSeen.push_back(name);
  }
  EXPECT_EQ(scenesSeen, (std::vector<std::string>{scenes::kBootScene, scenes::kSplashScene, scenes::kLoadingScene,
                                                  scenes::kPlayScene}));

  for (int level = 1; level <= 3; ++level) {
    ASSERT_TRUE(game.WaitForPlayScene(5)) << "level " << level;
    ASSERT_EQ(game.assets.gameData.GetLevelNumber(), level);
    int attempts = 0;
    bool won = false;
    while (!won && attempts++ < 12) {
      won = game.PlayOnce();
      if (!won) ASSERT_TRUE(game.WaitForPlayScene(5)) << "no replay after a loss on level " << level;
    }
    ASSERT_TRUE(won) << "level " << level << " not won in " << attempts - 1 << " plays";
    game.bot.Seconds(1.5);
    EXPECT_EQ(game.assets.gameData.GetLevelNumber(), level + 1);
    ASSERT_TRUE(game.bot.Click(game.Button("Next Button"))) << "no next button after level " << level;
  }
  ASSERT_TRUE(game.WaitForPlayScene(5));
  EXPECT_EQ(game.assets.gameData.GetTutorial(), 3);
  EXPECT_EQ(game.assets.gameData.GetLevelNumber(), 4);

  // Reloads leave nothing behind: the object count after leaving the play scene stays where it was.
  game.rt.Scenes().LoadScene("Empty");
  game.bot.Frames(2);
  const std::size_t baseline = game.rt.ObjectCount();
  const std::size_t subscriptions = StaticEvents::TotalSubscriptions();
  for (int i = 0; i < 20; ++i) {
    game.rt.Scenes().LoadScene(scenes::kPlayScene);
    game.bot.Frames(10);
    if (i % 2 == 1) game.bot.Click(game.Button("Drop Button"));
  }
  game.rt.Scenes().LoadScene("Empty");
  game.bot.Frames(2);
  EXPECT_EQ(game.rt.ObjectCount(), baseline);
  EXPECT_EQ(StaticEvents::TotalSubscriptions(), subscriptions);
}

}  // namespace
