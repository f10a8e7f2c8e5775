#include "view/SettingManager.h"

#include "bus/GameSetting.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "save/GamePrefKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace engine;

namespace {

// One launch of the game over a store that outlives it: its own runtime, accessor and settings asset.
struct Launch {
  explicit Launch(KeyValueStore& store, Setting_ editorValue = {false, true}) : gameData(store) {
    setting.gameData = &gameData;
    setting.setting = editorValue;
    SceneObject* root = rt.CreateObject("Settings");
    root->SetActive(false);
    auto toggle = [&](const char* name) {
      SceneObject* on = rt.CreateObject(std::string(name) + "On", root);
      SceneObject* off = rt.CreateObject(std::string(name) + "Off", root);
      return Setting_Panel{on, off};
    };
    panel = rt.CreateObject("Panel", root);
    panel->SetActive(false);
    manager = root->AddComponent<SettingManager>();
    manager->gameSetting = &setting;
    manager->Dialogue = panel;
    manager->Heptic = toggle("Heptic");
    manager->Sound = toggle("Sound");
    root->SetActive(true);
  }

  // Which images show, as "on"/"off" per toggle; "both"/"none" would be a fault.
  static std::string Shown(const Setting_Panel& p) {
    const bool on = p.On->ActiveSelf(), off = p.Off->ActiveSelf();
    return on && !off ? "on" : off && !on ? "off" : on ? "both" : "none";
  }
  std::string HepticShown() const { return Shown(manager->Heptic); }
  std::string SoundShown() const { return Shown(manager->Sound); }

  GameData gameData;
  GameSetting setting;
  Runtime rt;
  SceneObject* panel = nullptr;
  SettingManager* manager = nullptr;
};

Setting_ StoredSetting(KeyValueStore& store) { return GameData(store).GetSetting(); }

TEST(HudSettings, FirstRunStoresTheDefaultsAndShowsTheInMemoryRecord) {
  MemoryStore store;
  Launch game(store, Setting_{true, false});  // whatever the asset starts with
  ASSERT_TRUE(game.gameData.HasKeySetting());
  EXPECT_EQ(StoredSetting(store), (Setting_{false, true}));
  EXPECT_EQ(store.GetString(GamePrefKeys::Setting, ""), R"({"Heptic":false,"Sound":true})");
  EXPECT_EQ(game.setting.setting, (Setting_{true, false}));
  EXPECT_EQ(game.HepticShown(), "on");
  EXPECT_EQ(game.SoundShown(), "off");
}

TEST(HudSettings, EveryToggleIsStoredAtOnceAndTwiceReturnsToTheStart) {
  MemoryStore store;
  Launch game(store);
  game.manager->SoundButton();
  EXPECT_EQ(game.setting.setting, (Setting_{false, false}));
  EXPECT_EQ(StoredSetting(store), (Setting_{false, false}));
  EXPECT_EQ(game.SoundShown(), "off");
  game.manager->SoundButton();
  EXPECT_EQ(StoredSetting(store), (Setting_{false, true}));
  EXPECT_EQ(game.SoundShown(), "on");

  game.manager->HepticButton();
  EXPECT_EQ(game.setting.setting, (Setting_{true, true}));
  EXPECT_EQ(StoredSetting(store), (Setting_{true, true}));
  EXPECT_EQ(game.HepticShown(), "on");
  EXPECT_EQ(game.SoundShown(), "on");
}

TEST(HudSettings, TogglesSurviveARestart) {
  MemoryStore store;
  {
    Launch first(store);
    first.manager->HepticButton();
    first.manager->SoundButton();
  }
  Launch second(store, Setting_{false, true});  // a fresh asset, as after a restart
  EXPECT_EQ(second.setting.setting, (Setting_{true, false}));
  EXPECT_EQ(second.HepticShown(), "on");
  EXPECT_EQ(second.SoundShown(), "off");
  EXPECT_EQ(StoredSetting(store), (Setting_{true, false}));  // reading changed nothing
}

TEST(HudSettings, UnreadableStoredRecordFallsBackToTheDefaults) {
  MemoryStore store;
  store.SetString(GamePrefKeys::Setting, "{not json");
  log::Clear();
  Launch game(store, Setting_{false, true});
  EXPECT_GE(log::CountAtLeast(spdlog::level::warn), 1u);
  EXPECT_EQ(StoredSetting(store), (Setting_{false, true}));
  EXPECT_EQ(game.SoundShown(), "on");
}

TEST(HudSettings, OpenAndCloseOnlyShowAndHideThePanel) {
  MemoryStore store;
  Launch game(store);
  game.manager->OpenSetting();
  EXPECT_TRUE(game.panel->ActiveSelf());
  game.manager->CloseSetting();
  EXPECT_FALSE(game.panel->ActiveSelf());
  EXPECT_EQ(StoredSetting(store), (Setting_{false, true}));
}

TEST(HudSettings, WithoutStorageTogglesStillWorkForThisRun) {
  Runtime rt;
  GameSetting setting;  // no saved-data accessor
  SceneObject* root = rt.CreateObject("Settings");
  root->SetActive(false);
  auto* manager = root->AddComponent<SettingManager>();
  manager->gameSetting = &setting;
  log::Clear();
  root->SetActive(true);
  EXPECT_GE(log::CountAtLeast(spdlog::level::err), 1u);
  manager->SoundButton();
  EXPECT_FALSE(setting.setting.Sound);
}

}  // namespace
