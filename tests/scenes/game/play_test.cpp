// The whole game, headless: the real scenes from the boot scene on, played only through pointer events.
#include "flow/GameManager.h"
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "merge/MergeManager.h"
#include "merge/Mergeable.h"
#include "merge/PurchaseManager.h"
#include "merge/SlotInfo.h"
#include "merge/Tutorial_Manager.h"
#include "platform/headless/HeadlessAudioServer.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "view/CameraController.h"
#include "view/CameraPunch.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "platform/input/PointerInput.h"
#include "platform/store/MemoryStore.h"
#include "scenes/Backends.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"
#include "support/game_bot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

struct HeadlessGame {
  explicit HeadlessGame(bool sound = false) : assets(store, sound) {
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
  bool LoggedSince(std::size_t from, const std::string& part) const {
    const auto entries = engine::log::Recent();
    for (std::size_t i = from; i < entries.size(); ++i)
      if (entries[i].text.find(part) != std::string::npos) return true;
    return false;
  }
  // Plays the current level until it is won, then presses NEXT; false when it is not won in a dozen plays.
  bool WinAndGoOn() {
    for (int attempt = 0; attempt < 12; ++attempt) {
      if (PlayOnce()) {
        bot.Seconds(1.5);
        return bot.Click(Button("Next Button")) && WaitForPlayScene(5);
      }
      if (!WaitForPlayScene(5)) return false;
    }
    return false;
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
  scenes::GameAssets assets;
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
      if (!won) {
        ASSERT_TRUE(game.WaitForPlayScene(5)) << "no replay after a loss on level " << level;
      }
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

// The ball the first level drops is the player's first table ball: the second level starts with it on the
// table, so its tutorial has a bought ball and a kept one to merge.
TEST(GamePlay, SecondLevelTutorialBuysAndMergesWithTheBallKeptFromTheFirst) {
  HeadlessGame game(/*sound=*/true);
  game.rt.Scenes().LoadScene(scenes::kPlayScene);
  ASSERT_TRUE(game.WaitForPlayScene(5));
  ASSERT_TRUE(game.WinAndGoOn());
  ASSERT_EQ(game.assets.gameData.GetLevelNumber(), 2);
  const std::size_t logFrom = engine::log::Recent().size();

  auto* table = game.rt.FindObjectOfType<MergeManager>();
  auto* tutorial = game.rt.FindObjectOfType<Tutorial_Manager>();
  ASSERT_TRUE(table && tutorial);
  std::vector<Mergeable*> balls = table->TableBalls();
  ASSERT_EQ(balls.size(), 1u) << "level 2 starts without the ball kept from level 1";
  EXPECT_EQ(balls[0]->Level, 1);
  EXPECT_EQ(balls[0]->Index, 0);
  EXPECT_EQ(game.assets.gameData.GetBallData().Level, (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

  game.bot.Seconds(0.5);
  EXPECT_EQ(tutorial->Tutorial_Text->text, "PURCHASE BALL");
  auto* audio = game.rt.GetServer<engine::AudioServer>();
  auto* sounds = dynamic_cast<engine::HeadlessAudioServer*>(audio);
  ASSERT_TRUE(sounds);
  sounds->ClearHistory();
  ASSERT_TRUE(game.bot.Click(game.Button("Purchase Button")));
  game.bot.Frames(10);
  EXPECT_EQ(table->TableBalls().size(), 2u);
  // The purchase that hides the button for the merge step still sounds.
  EXPECT_TRUE(std::any_of(sounds->History().begin(), sounds->History().end(),
                          [](const auto& r) { return r.clipName == "PurchaseSound"; }));
  EXPECT_EQ(game.assets.gameData.GetTutorial(), 2);
  EXPECT_EQ(tutorial->Tutorial_Text->text, "MERGE SIMILAR BALLS");
  EXPECT_TRUE(tutorial->Hand->ActiveInHierarchy()) << "no merge gesture";
  EXPECT_FALSE(tutorial->DropButton->Owner().ActiveSelf());
  EXPECT_FALSE(game.LoggedSince(logFrom, "merge step is skipped"));

  ASSERT_TRUE(game.bot.MergeOnce());
  game.bot.Frames(10);
  balls = table->TableBalls();
  ASSERT_EQ(balls.size(), 1u);
  EXPECT_EQ(balls[0]->Level, 2);
  EXPECT_EQ(game.assets.gameData.GetTutorial(), 3);
  EXPECT_TRUE(tutorial->DropButton->IsActiveAndEnabled());
}

// The first level drops its ball at once: the empty table's pads go with it, as they do after a drop.
TEST(GamePlay, FirstLevelHidesTheSlotPadsAsItsBallLeaves) {
  HeadlessGame game;
  game.rt.Scenes().LoadScene(scenes::kPlayScene);
  ASSERT_TRUE(game.WaitForPlayScene(5));
  game.bot.Seconds(0.5);
  auto* table = game.rt.FindObjectOfType<MergeManager>();
  ASSERT_TRUE(table);
  for (const auto& slot : table->positions)
    for (engine::Transform* child : slot->GetTransform().Children())
      EXPECT_FALSE(child->Owner().ActiveSelf()) << child->Owner().Name() << " still shown";
}

// A ball dragged in the real play scene and let go over an empty slot stays in that slot.
TEST(GamePlay, ReleasedBallIsCapturedByTheEmptySlotUnderIt) {
  HeadlessGame game;
  game.store.SetInt("Level", 3);
  game.store.SetInt("Tutorial", 3);
  game.rt.Scenes().LoadScene(scenes::kPlayScene);
  ASSERT_TRUE(game.WaitForPlayScene(5));
  game.bot.Seconds(0.3);
  auto* table = game.rt.FindObjectOfType<MergeManager>();
  ASSERT_TRUE(table);
  ASSERT_EQ(table->TableBalls().size(), 1u);
  Mergeable* ball = table->TableBalls()[0];
  const int from = ball->Index;
  const int to = from + 3;
  SlotInfo* target = table->positions[std::size_t(to)].Get();
  game.bot.DragBall(*ball, target->GetTransform().Position());
  EXPECT_EQ(target->mergeableItem.Get(), ball);
  EXPECT_EQ(ball->Index, to);
  EXPECT_EQ(ball->State(), Mergeable::BallState::Resting);
  EXPECT_LT(glm::distance(ball->GetTransform().Position(), target->GetTransform().Position()), 1e-3f);
  std::vector<int> expected(table->positions.size(), 0);
  expected[std::size_t(to)] = 1;
  EXPECT_EQ(game.assets.gameData.GetBallData().Level, expected);
}

// The settings opened during a drop hold the play: the balls and the tower stay where they are however long
// the panel is open, and go on from there once it is closed, to an outcome as usual.
TEST(GamePlay, SettingsOpenedDuringTheDropHoldThePlayUntilClosed) {
  HeadlessGame game;
  game.store.SetInt("Level", 3);
  game.store.SetInt("Tutorial", 3);
  game.assets.gameData.SetBallData(Position_Struct{{2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  game.rt.Scenes().LoadScene(scenes::kPlayScene);
  ASSERT_TRUE(game.WaitForPlayScene(5));
  ASSERT_TRUE(game.bot.Click(game.Button("Drop Button")));
  game.bot.Seconds(1.0);
  const auto ballPlaces = [&] {
    std::vector<glm::vec3> at;
    for (engine::SceneObject* ball : game.rt.FindWithTag("Ball")) at.push_back(ball->GetTransform().Position());
    return at;
  };
  ASSERT_FALSE(ballPlaces().empty());
  ASSERT_TRUE(game.bot.Click(game.Button("Settings Button")));
  const std::vector<glm::vec3> held = ballPlaces();
  const double gameTime = game.rt.Time().time;
  engine::Transform& camera = engine::Camera::Main()->GetTransform();
  const glm::vec3 cameraAt = camera.Position();
  game.bot.Seconds(3.0);  // longer than any ball takes to go down a row
  EXPECT_EQ(ballPlaces(), held) << "the balls went on under the settings";
  EXPECT_EQ(camera.Position(), cameraAt) << "the camera went on gliding under the settings";
  EXPECT_EQ(game.rt.Time().time, gameTime);
  EXPECT_FALSE(game.assets.setting.IsGameDecisionStatus());

  ASSERT_TRUE(game.bot.Click(game.Button("Close Button")));
  game.bot.Seconds(0.5);
  EXPECT_NE(ballPlaces(), held) << "the play did not go on after the settings closed";
  EXPECT_EQ(game.rt.Time().timeScale, 1.0f);
  EXPECT_TRUE(game.bot.AimUntilDecided(game.assets.setting, 90.0)) << "the level never ended after the pause";
}

// Each row released during the fall gives the camera a short beat: the view narrows a little and comes back
// to exactly the play view, while the follow goes on as before.
TEST(GamePlay, RowReleaseGivesTheCameraAShortBeatBackToThePlayView) {
  HeadlessGame game;
  game.store.SetInt("Level", 3);
  game.store.SetInt("Tutorial", 3);
  game.assets.gameData.SetBallData(Position_Struct{{7, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}});
  game.rt.Scenes().LoadScene(scenes::kPlayScene);
  ASSERT_TRUE(game.WaitForPlayScene(5));
  ASSERT_TRUE(game.bot.Click(game.Button("Drop Button")));
  auto* camera = engine::Camera::Main();
  ASSERT_NE(camera, nullptr);
  CameraController* follow = nullptr;
  engine::SceneObject* firstRow = nullptr;
  game.bot.MeasureGapColumn();
  for (int i = 0; i < 60 * 20 && !(follow && firstRow && follow->target.Get() != firstRow); ++i) {
    if (firstRow) game.bot.AimStep();  // the balls go down where the gaps are turned under them
    else game.bot.Frames(1);
    ASSERT_EQ(engine::Camera::Main(), camera) << "the level ended before a row was released";
    follow = camera->Owner().GetComponent<CameraController>();
    if (follow && follow->allow && !firstRow) firstRow = follow->target.Get();
  }
  ASSERT_TRUE(follow && firstRow && follow->target.Get() != firstRow) << "no row was released";
  const float playView = 64.0f;
  float narrowest = camera->fieldOfView;
  for (int i = 0; i < 12; ++i) {
    game.bot.Frames(1);
    narrowest = std::min(narrowest, camera->fieldOfView);
  }
  EXPECT_LT(narrowest, playView - 0.5f) << "no beat on the release";
  EXPECT_GT(narrowest, playView - 3.0f) << "the beat is not small";
  // Rows released one right after the other run into one beat; after the last it is the play view again.
  auto* punch = camera->Owner().GetComponent<CameraPunch>();
  ASSERT_NE(punch, nullptr);
  for (int i = 0; i < 120 && punch->Punching(); ++i) game.bot.Frames(1);
  EXPECT_FALSE(punch->Punching()) << "the beat goes on for two seconds";
  EXPECT_FLOAT_EQ(camera->fieldOfView, playView) << "the view does not come back";
}

// Every button of the play scene makes a sound when clicked: its own (drop, purchase) or the click. Each is
// clicked in a fresh scene with sound on, as some of them reload it; the sound toggle is heard as it switches
// sound back on.
TEST(GamePlay, EveryButtonSounds) {
  HeadlessGame game(/*sound=*/true);
  game.store.SetInt("Level", 3);
  game.store.SetInt("Tutorial", 3);
  game.store.SetString("Gold", "100");
  auto buttons = [&] {
    std::vector<engine::UIButton*> all;
    for (engine::SceneObject* root : game.rt.RootObjects())
      if (!root->IsTemplate())
        for (engine::UIButton* b : root->GetComponentsInChildren<engine::UIButton>(true)) all.push_back(b);
    return all;
  };
  auto* sounds = dynamic_cast<engine::HeadlessAudioServer*>(game.rt.GetServer<engine::AudioServer>());
  ASSERT_TRUE(sounds);
  std::size_t count = 1;
  for (std::size_t i = 0; i < count; ++i) {
    game.store.SetString("Setting", R"({"Heptic":false,"Sound":true})");
    game.rt.Scenes().LoadScene(scenes::kPlayScene);
    ASSERT_TRUE(game.WaitForPlayScene(5));
    const std::vector<engine::UIButton*> all = buttons();
    count = all.size();
    ASSERT_GE(count, 6u);
    engine::UIButton* button = all[i];
    SCOPED_TRACE(button->Owner().Name());
    sounds->ClearHistory();
    button->Click();
    if (!game.assets.setting.setting.Sound) button->Click();
    game.bot.Frames(1);
    EXPECT_FALSE(sounds->History().empty()) << "silent";
  }
}

}  // namespace
