// The gold counter on the screen counts up as the coins arrive: a golden slab's gold once its coin has
// landed, a won level's reward step by step while the burst's coins land; spending shows at once. The
// wallet's own label keeps showing the balance at once.
#include "view/GoldCounter.h"

#include "currency/Currency_Manager.h"
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/UIText.h"
#include "save/GameData.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Counter {
  Currency_Manager* wallet;
  UIText* walletLabel;
  UIText* screen;
};

Counter Make(Runtime& rt, GameSetting& setting) {
  SceneObject* hud = rt.CreateObject("HUD");
  hud->SetActive(false);
  Counter c;
  c.walletLabel = rt.CreateObject("Gold Total", hud)->AddComponent<UIText>();
  c.screen = rt.CreateObject("Gold Text", hud)->AddComponent<UIText>();
  c.wallet = hud->AddComponent<Currency_Manager>();
  c.wallet->gameSetting = &setting;
  c.wallet->CurrencyText = c.walletLabel;
  c.wallet->currencyParent = hud;
  auto* counter = hud->AddComponent<GoldCounter>();
  counter->label = c.screen;
  counter->wallet = c.wallet;
  counter->gameSetting = &setting;
  hud->SetActive(true);
  return c;
}

TEST(GoldCounter, CountsUpAsTheCoinsArriveAndShowsSpendingAtOnce) {
  MemoryStore store;
  GameData data(store);
  GameSetting setting;
  setting.gameData = &data;
  data.SetGold("40");
  Runtime rt;
  Counter c = Make(rt, setting);
  const float dt = 1.0f / 60;
  rt.StepFrame(dt);
  EXPECT_EQ(c.screen->text, "40");

  // A golden slab's coin: the counter waits for it to land.
  StaticEvents::CurrencyEvent.AddCurrency.Raise(1, nullptr, 0.0f);
  rt.StepFrame(dt);
  EXPECT_EQ(c.walletLabel->text, "41") << "the wallet's own label as always";
  EXPECT_EQ(c.screen->text, "40") << "the coin has not landed yet";
  rt.RunSeconds(0.3, dt);
  EXPECT_EQ(c.screen->text, "41");

  // Spending: at once.
  StaticEvents::CurrencyEvent.SubtractCurrency.Raise(10);
  rt.StepFrame(dt);
  EXPECT_EQ(c.screen->text, "31");

  // A won level's reward of 19: nothing before the burst's coins land, then step by step, then all.
  setting.Set_GameStatus(GameSetting::Status::LevelComplete);
  StaticEvents::CurrencyEvent.AddCurrency.Raise(19, nullptr, 0.0f);
  rt.RunSeconds(0.9, dt);
  EXPECT_EQ(c.screen->text, "31");
  rt.RunSeconds(0.35, dt);
  const int midway = std::stoi(c.screen->text);
  EXPECT_GT(midway, 31);
  EXPECT_LT(midway, 50) << "counted up, not jumped";
  rt.RunSeconds(0.5, dt);
  EXPECT_EQ(c.screen->text, "50");
}

}  // namespace
