#include "flow/GameManager.h"
#include "bus/GameSetting.h"
#include "save/LevelControllerAsset.h"
#include "bus/StaticEvents.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct FlowFixture : ::testing::Test {
  FlowFixture() : gameData(store) {
    levels.SetSavedData([this] { return setting.gameData; });
    levels.SetDefaultLevel(Level{20, 4, 50, 6, 2, 10, 5, 10, 100, 10});
    setting.gameData = &gameData;
    setting.levelController = &levels;
  }
  MemoryStore store;
  GameData gameData;
  LevelControllerAsset levels;
  GameSetting setting;
  Runtime rt;
};

TEST_F(FlowFixture, GameManagerCreationSetsFrameRateAndResetsTheGame) {
  setting.GameStatus = GameSetting::Status::GameOver;
  SceneObject* o = rt.CreateObject("GameManager");
  o->SetActive(false);  // configured before it wakes, as scene building does
  o->AddComponent<GameManager>()->gameSetting = &setting;
  o->SetActive(true);
  EXPECT_EQ(rt.Time().targetFrameRate, 60);
  EXPECT_TRUE(setting.IsMainMenuStatus());
  EXPECT_EQ(gameData.GetGameVersionKey(1), 1);
  EXPECT_TRUE(gameData.HasKeyLevelData());
  EXPECT_EQ(levels.CurrentLevel.HelixLength, 20);
}

// The level controller has no accessor of its own: it always uses the one the game setting holds.
TEST_F(FlowFixture, LevelRecordIsKeptInTheGameSettingsSavedData) {
  MemoryStore otherStore;
  GameData otherData(otherStore);
  setting.gameData = &otherData;
  setting.ResetGameSetting();
  EXPECT_TRUE(otherData.HasKeyLevelData());
  EXPECT_FALSE(gameData.HasKeyLevelData());

  levels.LevelProgression(2);
  EXPECT_EQ(otherData.GetTutorial(), 1);
  EXPECT_EQ(otherData.GetLevelData().HelixLength, 21);
  EXPECT_EQ(store.Size(), 0u);
}

TEST_F(FlowFixture, RetryReloadsThePlayScene) {
  int loads = 0;
  rt.Scenes().Register("GamePlay", [&](Runtime& r) {
    ++loads;
    r.CreateObject("GameManager")->AddComponent<GameManager>()->gameSetting = nullptr;
  });
  auto* gm = rt.CreateObject("GameManager")->AddComponent<GameManager>();
  gm->gameSetting = &setting;
  gm->Retry();
  rt.StepFrame(0.016f);
  EXPECT_EQ(loads, 1);
}

TEST(GameStatus, DecisionStatusIsWinOrLoss) {
  GameSetting s;
  const std::pair<GameSetting::Status, bool> cases[] = {
      {GameSetting::Status::MainMenu, false},
      {GameSetting::Status::LevelComplete, true},
      {GameSetting::Status::GameOver, true},
  };
  for (auto [status, decided] : cases) {
    s.Set_GameStatus(status);
    EXPECT_EQ(s.IsGameDecisionStatus(), decided) << int(status);
    EXPECT_EQ(s.IsMainMenuStatus(), status == GameSetting::Status::MainMenu);
  }
}

// The subscription discipline every handler component follows.
struct WinListener : Component {
  ENGINE_COMPONENT(WinListener)
 public:
  int wins = 0;
  void OnEnable() override { StaticEvents::WinEvent.Subscribe<&WinListener::OnWin>(this); }
  void OnDisable() override { StaticEvents::WinEvent.Unsubscribe<&WinListener::OnWin>(this); }
  void OnWin(float) { ++wins; }
};

TEST(EventBus, RepeatedEnableDisableLeavesOneSubscriptionAndNoneAfterDestroy) {
  Runtime rt;
  SceneObject* o = rt.CreateObject("listener");
  auto* l = o->AddComponent<WinListener>();
  for (int i = 0; i < 5; ++i) {
    l->SetEnabled(false);
    l->SetEnabled(true);
    o->SetActive(false);
    o->SetActive(true);
  }
  EXPECT_EQ(StaticEvents::WinEvent.Count(), 1u);
  StaticEvents::WinEvent.Raise(1.0f);
  EXPECT_EQ(l->wins, 1);
  rt.Destroy(o);
  rt.StepFrame(0.016f);
  EXPECT_EQ(StaticEvents::TotalSubscriptions(), 0u);
  StaticEvents::WinEvent.Raise(1.0f);  // nobody listens: nothing happens
}

TEST(EventBus, CameraQueryWithoutHandlerYieldsNoCamera) {
  EXPECT_FALSE(StaticEvents::getCameraEvent.Raise().has_value());
}

}  // namespace
