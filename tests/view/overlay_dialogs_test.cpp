#include "view/GameOver_UI.h"
#include "view/GamePlayUI.h"
#include "view/Level_Complete_UI.h"

#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/headless/HeadlessAudioServer.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/UIText.h"
#include "save/GameData.h"
#include "bus/SoundDataAsset.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace engine;

namespace {

struct HudFixture : ::testing::Test {
  HudFixture() : gameData(store) {
    setting.gameData = &gameData;
    setting.SoundData = &sounds;
    sounds.gameSetting = &setting;
    auto win = std::make_shared<AudioClip>();
    win->name = "win";
    win->samples.assign(4410, 0);
    sounds.LevelWinSound = win;
    audio = &static_cast<HeadlessAudioServer&>(rt.AddServer<AudioServer>(std::make_unique<HeadlessAudioServer>(rt)));
  }

  // Built as the scene does: inactive, configured, then woken.
  GamePlayUI* MakeHud() {
    SceneObject* canvas = rt.CreateObject("HUD");
    canvas->SetActive(false);
    menu = rt.CreateObject("MainMenuDialogue", canvas);
    play = rt.CreateObject("GamePlayDialogue", canvas);
    play->SetActive(false);
    label = rt.CreateObject("LevelText", canvas)->AddComponent<UIText>();
    auto* hud = canvas->AddComponent<GamePlayUI>();
    hud->gameSetting = &setting;
    hud->levelNumbeText = label;
    hud->MainMenuDialogue = menu;
    hud->GamePlayDialogue = play;
    canvas->SetActive(true);
    return hud;
  }

  template <class Dialog>
  Dialog* MakeDialog() {
    SceneObject* root = rt.CreateObject("DialogRoot");
    root->SetActive(false);
    panel = rt.CreateObject("Panel", root);
    panel->SetActive(false);
    rewardLabel = rt.CreateObject("Reward", panel)->AddComponent<UIText>();
    rewardLabel->text = "untouched";
    speaker = root->AddComponent<AudioSource>();
    auto* dialog = root->AddComponent<Dialog>();
    dialog->currencyText = rewardLabel;
    dialog->Dialogue = panel;
    dialog->gameSetting = &setting;
    dialog->AS = speaker;
    root->SetActive(true);
    return dialog;
  }

  MemoryStore store;
  GameData gameData;
  GameSetting setting;
  SoundDataAsset sounds;
  Runtime rt;
  HeadlessAudioServer* audio = nullptr;
  SceneObject* menu = nullptr;
  SceneObject* play = nullptr;
  UIText* label = nullptr;
  SceneObject* panel = nullptr;
  UIText* rewardLabel = nullptr;
  AudioSource* speaker = nullptr;
};

TEST_F(HudFixture, StartOfPlayOrOfTheTutorialSwitchesToTheGameplayOverlay) {
  const std::pair<const char*, std::function<void()>> starts[] = {
      {"drop button", [] { StaticEvents::StartGameEvent.Raise(); }},
      {"tutorial level", [] { StaticEvents::TutorialEvents.Tutorial1Event.Raise(); }},
  };
  for (const auto& [name, start] : starts) {
    gameData.SetLevelNumber(12);
    GamePlayUI* hud = MakeHud();
    EXPECT_EQ(label->text, "Level 12") << name;
    EXPECT_TRUE(menu->ActiveSelf()) << name;
    EXPECT_FALSE(play->ActiveSelf()) << name;

    gameData.SetLevelNumber(13);  // the label is read again at the start
    start();
    EXPECT_FALSE(menu->ActiveSelf()) << name;
    EXPECT_TRUE(play->ActiveSelf()) << name;
    EXPECT_EQ(label->text, "Level 13") << name;
    rt.Destroy(&hud->Owner());
    rt.StepFrame(0.0f);
  }
}

TEST_F(HudFixture, FreshInstallShowsLevelOne) {
  MakeHud();
  EXPECT_EQ(label->text, "Level 1");
}

TEST_F(HudFixture, HudLeavesTheBusAsItFoundItAndAnswersEachStartOnce) {
  const std::size_t before = StaticEvents::TotalSubscriptions();
  GamePlayUI* hud = MakeHud();
  for (int i = 0; i < 3; ++i) {
    hud->SetEnabled(false);
    hud->SetEnabled(true);
  }
  EXPECT_EQ(StaticEvents::StartGameEvent.Count(), 1u);
  EXPECT_EQ(StaticEvents::TutorialEvents.Tutorial1Event.Count(), 1u);

  hud->SetEnabled(false);
  EXPECT_EQ(StaticEvents::TotalSubscriptions(), before);
  StaticEvents::StartGameEvent.Raise();  // a disabled HUD does not switch
  EXPECT_TRUE(menu->ActiveSelf());
  EXPECT_FALSE(play->ActiveSelf());
}

TEST_F(HudFixture, LevelCompleteDialogShowsTheRewardInDisplayFormAndPlaysTheWinSound) {
  const std::pair<int, const char*> cases[] = {{15, "15"}, {10, "10"}, {999, "999"}, {1234, "1.2 K"}, {1999, "1.9 K"}};
  auto* dialog = MakeDialog<Level_Complete_UI>();
  for (const auto& [reward, shown] : cases) {
    panel->SetActive(false);
    audio->ClearHistory();
    dialog->ShowDialogue(reward);
    EXPECT_EQ(rewardLabel->text, shown) << reward;
    EXPECT_TRUE(panel->ActiveSelf()) << reward;
    ASSERT_EQ(audio->History().size(), 1u) << reward;
    EXPECT_EQ(audio->History()[0].clipName, "win");
  }
}

TEST_F(HudFixture, LevelCompleteDialogOpensSilentlyWithSoundOff) {
  setting.setting.Sound = false;
  MakeDialog<Level_Complete_UI>()->ShowDialogue(17);
  EXPECT_EQ(rewardLabel->text, "17");
  EXPECT_TRUE(panel->ActiveSelf());
  EXPECT_TRUE(audio->History().empty());
}

TEST_F(HudFixture, LevelCompleteDialogWithoutSoundDataStillShowsTheReward) {
  setting.SoundData = nullptr;
  MakeDialog<Level_Complete_UI>()->ShowDialogue(11);
  EXPECT_EQ(rewardLabel->text, "11");
  EXPECT_TRUE(panel->ActiveSelf());
}

TEST_F(HudFixture, GameOverViewShowsNothing) {
  Dialogue_UI* dialog = MakeDialog<GameOver_UI>();  // called through the base, as the loss routine may
  dialog->ShowDialogue(7);
  EXPECT_EQ(rewardLabel->text, "untouched");
  EXPECT_FALSE(panel->ActiveSelf());
  EXPECT_TRUE(audio->History().empty());
}

}  // namespace
