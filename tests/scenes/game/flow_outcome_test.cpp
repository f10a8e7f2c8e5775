// The drop, the win and the loss in the real play scene (headless), and the boot chain's scenes.
#include "flow/Ball_Drop_Scenario_Manager.h"
#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "save/LevelAdvance.h"
#include "flow/LevelCompleteManager.h"
#include "flow/Loading.h"
#include "flow/SDKManager.h"
#include "bus/StaticEvents.h"
#include "merge/MergeManager.h"
#include "merge/Mergeable.h"
#include "platform/core/Log.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/render/Camera.h"
#include "platform/services/AppVersion.h"
#include "platform/headless/HeadlessAnalyticsClient.h"
#include "platform/headless/HeadlessGameServicesSdk.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "support/store_temp_dir.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "save/GameData.h"
#include "scenes/Backends.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"
#include "view/CameraController.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>

namespace {

constexpr float kDt = 1.0f / 100.0f;

struct PlayFixture : ::testing::Test {
  PlayFixture() {
    scenes::InstallHeadlessBackends(rt);
    sdk = engine::InstallHeadlessServices(rt).sdk;
    scenes::RegisterGameScenes(rt, assets);
  }
  // Loads the play scene at `level` (tutorial done from level 2) with `layout` on the table.
  void Load(int level, std::vector<int> layout = {}) {
    assets.gameData.SetLevelNumber(level);
    if (level > 1) assets.gameData.SetTutorial(3);
    if (!layout.empty()) assets.gameData.SetBallData(Position_Struct{{layout.begin(), layout.end()}});
    rt.Scenes().LoadScene(scenes::kPlayScene);
    rt.StepFrame(kDt);
    rt.StepFrame(kDt);  // the tower is built, the table filled
  }
  void RunUntil(double t) {
    while (rt.Time().time + 1e-9 < t) rt.StepFrame(kDt);
  }
  int LevelReports(const std::string& operation) const {
    int n = 0;
    for (const auto& call : sdk->Calls()) n += call.operation == operation;
    return n;
  }

  engine::MemoryStore store;
  scenes::GameAssets assets{store, false};
  engine::Runtime rt;
  engine::HeadlessGameServicesSdk* sdk = nullptr;
};

TEST_F(PlayFixture, DropSendsEveryTableBallInSlotOrderAndOpensTheFunnelsAfterHalfASecond) {
  Load(3, {2, 0, 1, 0, 3, 0});
  auto* drop = rt.FindObjectOfType<Ball_Drop_Scenario_Manager>();
  std::vector<std::pair<int, glm::vec3>> spawned;
  const auto id = StaticEvents::BallEvents.BallSpawnEvent.Subscribe(
      [&](Mergeable* ball, glm::vec3 at) { spawned.push_back({ball->Level, at}); });
  std::vector<glm::vec3> before;
  for (Mergeable* ball : rt.FindObjectOfType<MergeManager>()->TableBalls()) before.push_back(ball->GetTransform().Position());

  const double start = rt.Time().time;
  rt.FindObjectOfType<GameManager>()->GameStartBtn();
  StaticEvents::BallEvents.BallSpawnEvent.Unsubscribe(id);
  ASSERT_EQ(spawned.size(), 3u);
  const int levels[] = {2, 1, 3};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(spawned[i].first, levels[i]);
    EXPECT_FLOAT_EQ(spawned[i].second.z, -1.082f);
    EXPECT_FLOAT_EQ(spawned[i].second.x, before[i].x);
  }
  engine::Transform& funnel0 = drop->funnels[0]->GetTransform();
  engine::Transform& funnel1 = drop->funnels[1]->GetTransform();
  RunUntil(start + 0.49);
  EXPECT_NEAR(funnel0.LocalEulerAngles().z, 0.0f, 1e-3f);
  RunUntil(start + 0.8);
  EXPECT_NEAR(funnel0.LocalEulerAngles().z, 49.23f, 0.01f);
  EXPECT_NEAR(funnel1.LocalEulerAngles().z, 360.0f - 49.23f, 0.01f);
  EXPECT_EQ(LevelReports("LevelStarted"), 1);
}

TEST_F(PlayFixture, TwoWinsPayOnceReportOnceAndAdvanceOnceAfterOneSecond) {
  Load(5);
  const Level played = assets.levels.CurrentLevel;
  std::vector<int> paid;
  const auto id = StaticEvents::CurrencyEvent.AddCurrency.Subscribe([&](int r, engine::SceneObject*, float) {
    paid.push_back(r);
  });
  const double t0 = rt.Time().time;
  StaticEvents::WinEvent.Raise(1.0f);
  rt.StepFrame(kDt);
  StaticEvents::WinEvent.Raise(1.0f);    // a second ball on the platform
  StaticEvents::LoseEvent.Raise(0.75f);  // and the last ball dying afterwards
  RunUntil(t0 + 0.99);
  EXPECT_EQ(assets.gameData.GetLevelNumber(), 5);
  EXPECT_TRUE(paid.empty());
  RunUntil(t0 + 1.02);
  EXPECT_EQ(assets.gameData.GetLevelNumber(), 6);
  EXPECT_EQ(assets.gameData.GetLevelData(), assets.levels.NextRecord(6));
  EXPECT_NE(assets.gameData.GetLevelData(), played);
  rt.FindObjectOfType<GameManager>()->GameStartBtn();  // a later drop press changes nothing either
  RunUntil(t0 + 4.0);
  StaticEvents::CurrencyEvent.AddCurrency.Unsubscribe(id);
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(assets.gameData.GetGold(), std::to_string(paid[0]));
  EXPECT_EQ(assets.gameData.GetLevelNumber(), 6);
  EXPECT_TRUE(assets.setting.IsLevelCompleteStatus());
  EXPECT_EQ(LevelReports("LevelCompleted"), 1);
  EXPECT_EQ(LevelReports("LevelFailed"), 0);
  EXPECT_EQ(rt.Scenes().ActiveSceneName(), scenes::kPlayScene);  // no reload: the dialog's next button does it
  auto* dialog = rt.Find("Level Complete Dialogue");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->GetComponentInChildren<engine::UIText>() != nullptr, true);
}

// The largest level number has no next one: a win there stays on it (with a grown record) instead of
// wrapping round to a negative number that would read as level 1.
TEST_F(PlayFixture, AWinOnTheLargestLevelStaysOnIt) {
  constexpr int kLargest = 2147483647;
  Load(kLargest);
  const double t0 = rt.Time().time;
  StaticEvents::WinEvent.Raise(1.0f);
  RunUntil(t0 + 1.02);
  EXPECT_EQ(store.GetInt("Level", 0), kLargest);
  EXPECT_EQ(assets.gameData.GetLevelNumber(), kLargest);
  EXPECT_EQ(assets.gameData.GetLevelData(), assets.levels.NextRecord(kLargest));
}

TEST_F(PlayFixture, LossReloadsThePlaySceneAfterTheFlightWithTheSameRecord) {
  Load(4);
  const Level record = assets.gameData.GetLevelData();
  rt.FindObjectOfType<GameManager>()->GameStartBtn();
  RunUntil(rt.Time().time + 1.5);  // the camera is in play position
  const int scene = rt.Scenes().ActiveSceneId();
  const double t0 = rt.Time().time;
  StaticEvents::LoseEvent.Raise(0.75f);
  RunUntil(t0 + 2.24);
  EXPECT_EQ(rt.Scenes().ActiveSceneId(), scene);
  const int gold = std::stoi(assets.gameData.GetGold());
  EXPECT_GE(gold, 5);
  EXPECT_LE(gold, 9);
  RunUntil(t0 + 2.27);
  EXPECT_NE(rt.Scenes().ActiveSceneId(), scene);
  EXPECT_EQ(assets.gameData.GetLevelNumber(), 4);
  EXPECT_EQ(assets.gameData.GetLevelData(), record);
  EXPECT_EQ(LevelReports("LevelFailed"), 1);
}

TEST_F(PlayFixture, WithoutACameraTheLossStillReloads) {
  Load(4);
  rt.Find("Main Camera")->SetActive(false);  // the camera manager stops answering
  engine::log::Clear();
  const int scene = rt.Scenes().ActiveSceneId();
  StaticEvents::LoseEvent.Raise(0.75f);
  RunUntil(rt.Time().time + 3.0);
  EXPECT_NE(rt.Scenes().ActiveSceneId(), scene);
  EXPECT_GE(engine::log::CountAtLeast(spdlog::level::warn), 1u);
}

TEST_F(PlayFixture, TheFlightOutPausesTheCameraGlideAndItsFieldOfView) {
  Load(4);
  rt.FindObjectOfType<GameManager>()->GameStartBtn();
  rt.StepFrame(kDt);
  engine::Camera* cam = engine::Camera::Main();
  ASSERT_TRUE(engine::tween::IsTweening(*cam));  // the entry's field-of-view glide is under way
  auto* loss = rt.FindObjectOfType<GameOverManager>();
  loss->GameOver(0.0f);
  rt.StepFrame(kDt);
  rt.StepFrame(kDt);
  // Only the flight's own tweens run now: the field of view heads for the flight's 40, not the entry's 64.
  RunUntil(rt.Time().time + 1.1);
  EXPECT_NEAR(cam->fieldOfView, scenes::kLossFieldOfView, 0.5f);
}

TEST_F(PlayFixture, SecondStartOfPlayKeepsOneCameraFollow) {
  Load(3);
  auto* game = rt.FindObjectOfType<GameManager>();
  game->GameStartBtn();
  game->GameStartBtn();
  rt.StepFrame(kDt);
  EXPECT_EQ(engine::Camera::Main()->Owner().GetComponents<CameraController>().size(), 1u);
  EXPECT_FALSE(rt.Find("Drop Button"));  // hidden after the first press
}

TEST_F(PlayFixture, FirstFrameReportsTheStartOnlyOnTheTutorialLevel) {
  Load(1);
  EXPECT_EQ(LevelReports("LevelStarted"), 1);
  sdk->ClearCalls();
  Load(2);
  EXPECT_EQ(LevelReports("LevelStarted"), 0);
}

// Rewards over many outcomes: every value of the range and nothing else.
TEST(OutcomeRewards, WinPaysTenToNineteenAndLossFiveToNine) {
  engine::MemoryStore store;
  scenes::GameAssets assets(store, false);
  engine::Runtime rt;
  scenes::InstallHeadlessBackends(rt);
  rt.Scenes().Register(scenes::kPlayScene, [](engine::Runtime&) {});
  auto* o = rt.CreateObject("Outcome");
  auto* win = o->AddComponent<LevelCompleteManager>();
  win->gameSetting = &assets.setting;
  win->levelController = &assets.levels;
  auto* loss = o->AddComponent<GameOverManager>();
  loss->gameSetting = &assets.setting;
  std::set<int> wins, losses;
  std::set<int>* into = &wins;
  const auto id = StaticEvents::CurrencyEvent.AddCurrency.Subscribe(
      [&](int r, engine::SceneObject*, float) { into->insert(r); });
  for (bool lose : {false, true}) {
    into = lose ? &losses : &wins;
    for (int i = 0; i < 150; ++i) {
      assets.setting.Set_GameStatus(GameSetting::Status::MainMenu);
      if (lose) loss->GameOver(0.0f);
      else win->LevelComplete(0.0f);
      rt.StepFrame(kDt);
      rt.StepFrame(kDt);
    }
  }
  StaticEvents::CurrencyEvent.AddCurrency.Unsubscribe(id);
  EXPECT_EQ(wins, (std::set<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(losses, (std::set<int>{5, 6, 7, 8, 9}));
}

// What a win changes in the save, as one commit left it.
struct WinSave {
  std::string gold;
  int level = 0;
  std::string record;
  int tutorial = 0;
  bool table = false;
  bool operator==(const WinSave&) const = default;
  friend void PrintTo(const WinSave& s, std::ostream* out) {
    *out << "gold " << s.gold << ", level " << s.level << ", record " << s.record << ", tutorial " << s.tutorial
         << (s.table ? ", a table" : ", no table");
  }
};

WinSave SavedWin(const engine::KeyValueStore& s) {
  return {s.GetString("Gold", ""), s.GetInt("Level", 0), s.GetString("LevelData", ""), s.GetInt("Tutorial", 0),
          s.HasKey("BallData")};
}

// The reward, the next level's number and its grown record (and on leaving level 1 the tutorial marker and
// the cleared table) reach the store in one commit: a killed app plays the won level again or the next one,
// never a mix, and no journal is needed.
TEST_F(PlayFixture, AWinIsOneCommitOfTheGoldTheLevelAndItsRecord) {
  for (int won : {1, 5}) {
    SCOPED_TRACE("level " + std::to_string(won));
    Load(won, {1, 0, 0, 0, 0, 0});
    std::vector<WinSave> commits;
    bool journal = false;
    store.SetCommitListener([&] {
      commits.push_back(SavedWin(store));
      journal |= store.HasKey("LevelAdvance");
    });
    const double t0 = rt.Time().time;
    StaticEvents::WinEvent.Raise(1.0f);
    RunUntil(t0 + 1.1);
    store.SetCommitListener(nullptr);
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0], SavedWin(store));
    EXPECT_EQ(commits[0].level, won + 1);
    EXPECT_EQ(assets.gameData.GetLevelData(), assets.levels.NextRecord(won + 1));
    EXPECT_NE(commits[0].gold, "");
    EXPECT_EQ(commits[0].tutorial, won == 1 ? 1 : 3);
    EXPECT_EQ(commits[0].table, won != 1);
    EXPECT_FALSE(journal);
  }
}

// A save written by an earlier version may hold the journal it wrote before a win: the start finishes the
// win when its level number was stored, and otherwise plays the won level again; either way the journal
// goes, in the same commit.
TEST(LevelAdvance, AJournalOfAnEarlierVersionIsFinishedOrDropped) {
  const std::string record = R"({"HelixLength":22,"SlabSize":4,"Gaps":50,"GapSize":5,"GapRepeatRate":2,)"
                             R"("NeutralSlab":10,"DamageSlab":6,"GoldenSlab":10,"SlabHealthCount":120,)"
                             R"("SlabHealthIncrementFactor":57})";
  const std::string played = R"({"HelixLength":21,"SlabSize":4,"Gaps":50,"GapSize":5,"GapRepeatRate":2,)"
                             R"("NeutralSlab":10,"DamageSlab":6,"GoldenSlab":10,"SlabHealthCount":110,)"
                             R"("SlabHealthIncrementFactor":55})";
  struct Case {
    const char* what;
    int saved, journal;
    bool finished;
    spdlog::level::level_enum line;
  };
  const Case cases[] = {
      {"level stored, the rest not", 6, 6, true, spdlog::level::warn},
      {"level 2 stored, the rest not", 2, 2, true, spdlog::level::warn},
      {"nothing stored yet", 5, 6, false, spdlog::level::warn},
      {"a journal of another level", 9, 6, false, spdlog::level::err},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::MemoryStore disk;
    GameData data(disk);
    data.SetLevelNumber(c.saved);
    data.SetTutorial(c.saved == 2 ? 0 : 1);
    disk.SetString("LevelData", played);
    disk.SetString("BallData", R"({"Level":[1,0,0,0,0,0]})");
    disk.SetString("LevelAdvance", R"({"Level":)" + std::to_string(c.journal) + R"(,"LevelData":)" + record + "}");
    int commits = 0;
    disk.SetCommitListener([&] { ++commits; });
    engine::log::Clear();
    level_advance::RepairSavedProgress(data);
    EXPECT_EQ(commits, 1);
    EXPECT_FALSE(disk.HasKey("LevelAdvance"));
    EXPECT_EQ(data.GetLevelNumber(), c.saved);
    EXPECT_EQ(disk.GetString("LevelData", ""), c.finished ? record : played);
    EXPECT_EQ(disk.HasKey("BallData"), !(c.finished && c.saved == 2));
    EXPECT_EQ(data.GetTutorial(), 1);
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 1u);
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), c.line == spdlog::level::err ? 1u : 0u);
  }
}

// Wins that cannot be saved (a writer blocks the file) say so once, however many follow; once the file is
// free again the next win saves them all.
TEST(LevelAdvance, WinsThatCannotBeSavedSaySoOnce) {
  StoreTempDir dir;
  const auto path = dir / "save.db";
  {
    engine::SqliteStore store(path, std::chrono::milliseconds(20));
    scenes::GameAssets run(store, false);
    run.gameData.SetLevelNumber(3);
    run.gameData.SetTutorial(1);
    run.levels.SetLevelCredentials();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::log::Clear();
    for (int level = 4; level <= 8; ++level) {
      level_advance::Advance(run.gameData, run.levels, level);
      run.levels.SetLevelCredentials();
    }
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 1u);
    EXPECT_EQ(run.gameData.GetLevelNumber(), 8);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    level_advance::Advance(run.gameData, run.levels, 9);
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 1u);  // saving again is told at info level
  }
  engine::SqliteStore reopened(path);
  EXPECT_EQ(reopened.GetInt("Level", 0), 9);
  EXPECT_FALSE(reopened.HasKey("LevelAdvance"));
}

TEST(LevelAdvance, AnUnreadableJournalIsKeptBeforeItIsDropped) {
  for (const std::string journal : {"garbage", "{\"Level\":\"3\",\"LevelData\":{}}", "{\"Level\":3}"}) {
    SCOPED_TRACE(journal);
    engine::MemoryStore disk;
    GameData data(disk);
    data.SetLevelNumber(2);
    data.SetTutorial(1);
    disk.SetString("LevelAdvance", journal);
    engine::log::Clear();
    level_advance::RepairSavedProgress(data);
    EXPECT_FALSE(disk.HasKey("LevelAdvance"));
    EXPECT_EQ(disk.GetString("LevelAdvance.unreadable", ""), journal);
    EXPECT_EQ(data.GetLevelNumber(), 2);
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
  }
}

// Past level 1 the tutorial marker must be a step of the level-2 tutorial (1 to 3): anything else (unset,
// negative, beyond the last step) would leave the table without balls, so it is set to 1 with one line.
// On level 1 only the steps 0 to 3 exist; another value starts the tutorial again.
TEST(LevelAdvance, ATutorialMarkerThatIsNoStepIsRepaired) {
  struct Case {
    int level;
    int stored;
    int repaired;
  };
  const Case cases[] = {
      {2, 0, 1},  {2, -1, 1}, {3, -2147483647 - 1, 1}, {5, 4, 1}, {9, 2147483647, 1}, {1, -1, 0}, {1, 7, 0},
      {2, 1, 1},  {2, 2, 2},  {2, 3, 3},                {7, 3, 3}, {1, 0, 0},          {1, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", tutorial " + std::to_string(c.stored));
    engine::MemoryStore disk;
    GameData data(disk);
    data.SetLevelNumber(c.level);
    data.SetTutorial(c.stored);
    engine::log::Clear();
    level_advance::RepairSavedProgress(data);
    EXPECT_EQ(data.GetTutorial(), c.repaired);
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), c.stored == c.repaired ? 0u : 1u);
  }
}

struct BootFixture : ::testing::Test {
  BootFixture() {
    scenes::InstallHeadlessBackends(rt);
    services = engine::InstallHeadlessServices(rt);
    scenes::RegisterGameScenes(rt, assets);
  }
  void RunUntil(double t) {
    while (rt.Time().time + 1e-9 < t) rt.StepFrame(kDt);
  }
  engine::MemoryStore store;
  scenes::GameAssets assets{store, false};
  engine::Runtime rt;
  engine::HeadlessServices services{};
};

TEST_F(BootFixture, BootWaitsForTheSdkThenStartsAnalyticsAndTheSplash) {
  services.sdk->SetAutoReady(false);
  rt.Scenes().LoadScene(scenes::kBootScene);
  RunUntil(1.0);
  EXPECT_EQ(rt.Scenes().ActiveSceneName(), scenes::kBootScene);
  services.sdk->SignalReady();
  rt.StepFrame(kDt);
  rt.StepFrame(kDt);
  EXPECT_EQ(rt.Scenes().ActiveSceneName(), scenes::kSplashScene);
  ASSERT_FALSE(services.analytics->Calls().empty());
  EXPECT_EQ(services.analytics->Calls().front().operation, "Initialize");
}

TEST_F(BootFixture, BootMovesOnAfterFiveSecondsWhenTheSdkNeverAnswers) {
  services.sdk->SetAutoReady(false);
  engine::log::Clear();
  rt.Scenes().LoadScene(scenes::kBootScene);
  RunUntil(4.9);
  EXPECT_EQ(rt.Scenes().ActiveSceneName(), scenes::kBootScene);
  RunUntil(5.1);
  EXPECT_EQ(rt.Scenes().ActiveSceneName(), scenes::kSplashScene);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 1u);
  services.sdk->SignalReady();  // a late answer loads nothing more
  RunUntil(5.3);
  EXPECT_EQ(rt.Scenes().ActiveSceneName(), scenes::kSplashScene);
}

TEST_F(BootFixture, SplashLoadsTheLoadingSceneOnceAfterItsDelay) {
  rt.Scenes().LoadScene(scenes::kSplashScene);
  rt.StepFrame(kDt);
  const double t0 = rt.Time().time;
  RunUntil(t0 + scenes::kSplashSeconds - 0.02);
  EXPECT_EQ(rt.Scenes().ActiveSceneName(), scenes::kSplashScene);
  RunUntil(t0 + scenes::kSplashSeconds + 0.05);
  EXPECT_EQ(rt.Scenes().ActiveSceneName(), scenes::kLoadingScene);
}

TEST_F(BootFixture, LoadingFillsTheBarAndNeverActivatesThePlaySceneBeforeItsTime) {
  rt.Scenes().LoadScene(scenes::kLoadingScene);
  rt.StepFrame(kDt);
  auto* loading = rt.FindObjectOfType<Loading>();
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->versionCodeText->text, std::string(engine::AppVersion()));
  const double t0 = rt.Time().time;
  RunUntil(t0 + 1.0);
  EXPECT_NEAR(loading->FillBar->fillAmount, 0.5f, 0.03f);
  RunUntil(t0 + loading->loadingTime - 0.02);
  EXPECT_EQ(rt.Scenes().ActiveSceneName(), scenes::kLoadingScene);
  RunUntil(t0 + loading->loadingTime + 0.1);
  EXPECT_EQ(rt.Scenes().ActiveSceneName(), scenes::kPlayScene);  // "Gameplay" reaches "GamePlay"
}

TEST_F(BootFixture, LoadingWithoutItsBarStillLoads) {
  rt.Scenes().Register("Bare Loading", [](engine::Runtime& r) { r.CreateObject("Loading")->AddComponent<Loading>(); });
  rt.Scenes().LoadScene("Bare Loading");
  RunUntil(0.2);
  EXPECT_EQ(rt.Scenes().ActiveSceneName(), scenes::kPlayScene);
}

}  // namespace
