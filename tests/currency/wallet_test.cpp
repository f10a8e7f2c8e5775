/*
 * Checks the gold wallet from stored text to counter label. A wallet reads its balance from the
 * save when it wakes, then changes it as bus events arrive, so a test that needs a starting
 * balance must store it before calling MakeWallet. Amounts are decimal strings, which lets them
 * outgrow the built-in integers. Adding gold changes only the wallet and its label until a save
 * event, whereas spending writes to the store at once.
 */
#include "currency/Currency_Manager.h"

#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "platform/ui/UIText.h"
#include "save/GameData.h"
#include "save/GamePrefKeys.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;

namespace {

// Members are destroyed in reverse order, so rt and its wallets go first, while the setting, game
// data and store they point to still exist. Keep rt declared after those three.
struct WalletFixture : ::testing::Test {
  WalletFixture() : gameData(store) { setting.gameData = &gameData; }

  // Built as scene code does: inactive, configured, then woken.
  Currency_Manager* MakeWallet() {
    SceneObject* hud = rt.CreateObject("GoldCounter");
    hud->SetActive(false);
    label = hud->AddComponent<UIText>();
    auto* wallet = hud->AddComponent<Currency_Manager>();
    wallet->gameSetting = &setting;
    wallet->CurrencyText = label;
    wallet->currencyParent = hud;
    hud->SetActive(true);
    return wallet;
  }

  // The fallback text tells a key that was never written from a stored "0".
  std::string Stored() const { return store.GetString(GamePrefKeys::Gold, "<none>"); }

  MemoryStore store;
  GameData gameData;
  GameSetting setting;
  Runtime rt;
  UIText* label = nullptr;
};

TEST_F(WalletFixture, FreshInstallShowsZeroAndBecomesTheInstance) {
  Currency_Manager* wallet = MakeWallet();
  EXPECT_EQ(wallet->Currency, "0");
  EXPECT_EQ(label->text, "0");
  EXPECT_EQ(Currency_Manager::instance.Get(), wallet);
  // Showing zero must not write a zero into the save.
  EXPECT_EQ(Stored(), "<none>");
}

TEST_F(WalletFixture, AddedGoldShowsAtOnceButReachesStorageOnlyOnSave) {
  gameData.SetGold("999");
  Currency_Manager* wallet = MakeWallet();
  EXPECT_EQ(label->text, "999");

  StaticEvents::CurrencyEvent.AddCurrency.Raise(5, nullptr, 0.0f);
  EXPECT_EQ(wallet->Currency, "1004");
  // 1004 is 1.004 thousand, shown with one decimal.
  EXPECT_EQ(label->text, "1.0 K");
  EXPECT_EQ(Stored(), "999");

  SceneObject* slab = rt.CreateObject("golden slab");
  StaticEvents::CurrencyEvent.AddCurrency.Raise(1, slab, 0.5f);  // source and delay change nothing
  EXPECT_EQ(wallet->Currency, "1005");
  // Counts what was added since the wallet woke, 5 + 1, without the 999 that came from the save.
  EXPECT_EQ(wallet->levelCurrency, "6");
  EXPECT_EQ(Stored(), "999");

  StaticEvents::CurrencyEvent.SaveCurrency.Raise();
  EXPECT_EQ(Stored(), "1005");
}

TEST_F(WalletFixture, SpendingNeverGoesBelowZeroAndIsSavedAtOnce) {
  struct Case {
    const char* balance;
    int spend;
    const char* left;
    const char* shown;
  };
  // Covers spending more than the balance, exactly the balance, part of it, and nothing from
  // nothing.
  const Case cases[] = {
      {"3", 10, "0", "0"},
      {"25", 25, "0", "0"},
      {"1234", 34, "1200", "1.2 K"},
      {"0", 0, "0", "0"},
  };
  Currency_Manager* wallet = MakeWallet();
  for (const Case& c : cases) {
    // Set directly, without an event, so neither label nor store follows until the spend below
    // updates both.
    wallet->Currency = c.balance;
    StaticEvents::CurrencyEvent.SubtractCurrency.Raise(c.spend);
    EXPECT_EQ(wallet->Currency, c.left) << c.balance << " - " << c.spend;
    EXPECT_EQ(label->text, c.shown) << c.balance << " - " << c.spend;
    EXPECT_EQ(Stored(), c.left) << c.balance << " - " << c.spend;
  }
}

TEST_F(WalletFixture, UpdateEventRefreshesTheCounter) {
  Currency_Manager* wallet = MakeWallet();
  wallet->Currency = "123456";
  EXPECT_EQ(label->text, "0");
  StaticEvents::CurrencyEvent.UpdateCurrency.Raise();
  // Cut, not rounded: 123.456 would round to 123.5.
  EXPECT_EQ(label->text, "123.4 K");
}

TEST_F(WalletFixture, TheLargestAmountStaysPut) {
  // 96 nines is the ceiling; a sum beyond it stays there instead of growing a digit or wrapping.
  const std::string nines(96, '9');
  gameData.SetGold(nines);
  Currency_Manager* wallet = MakeWallet();
  StaticEvents::CurrencyEvent.AddCurrency.Raise(19, nullptr, 0.0f);
  EXPECT_EQ(wallet->Currency, nines);
  EXPECT_EQ(label->text, "999.9 ZZ");
}

TEST_F(WalletFixture, NegativeRequestsAreIgnored) {
  gameData.SetGold("50");
  Currency_Manager* wallet = MakeWallet();
  log::Clear();
  StaticEvents::CurrencyEvent.AddCurrency.Raise(-5, nullptr, 0.0f);
  StaticEvents::CurrencyEvent.SubtractCurrency.Raise(-5);
  EXPECT_EQ(wallet->Currency, "50");
  EXPECT_EQ(wallet->levelCurrency, "0");
  // One warning for each refused request; the log was cleared after the wallet woke, so nothing
  // earlier counts.
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 2u);
}

TEST_F(WalletFixture, UnreadableStoredGoldStartsAtZeroWithAnError) {
  // Text that is not a plain number gives 0 and one error, while leading zeros are merely dropped
  // without one.
  const std::pair<const char*, const char*> cases[] = {
      {"12ab", "0"}, {"", "0"}, {"-40", "0"}, {"007", "7"},
  };
  for (auto [saved, expected] : cases) {
    gameData.SetGold(saved);
    log::Clear();
    Currency_Manager* wallet = MakeWallet();
    EXPECT_EQ(wallet->Currency, expected) << '"' << saved << '"';
    EXPECT_EQ(log::CountAtLeast(spdlog::level::err), std::string(expected) == "0" ? 1u : 0u) << saved;
    // Every case needs a new wallet, because the save is read on waking. The old one is removed
    // first so that two never listen at once.
    rt.Destroy(&wallet->Owner());
    rt.StepFrame(0.016f);
  }
  // More digits than the ceiling allows are brought down to 96 nines, not to zero.
  gameData.SetGold(std::string(120, '9'));
  EXPECT_EQ(MakeWallet()->Currency, std::string(96, '9'));
}

TEST_F(WalletFixture, DisabledWalletIgnoresEventsAndADestroyedOneIsNoLongerTheInstance) {
  // Taken before the wallet exists, so the checks measure only what it adds and later takes away.
  const std::size_t before = StaticEvents::TotalSubscriptions();
  Currency_Manager* wallet = MakeWallet();
  EXPECT_EQ(StaticEvents::TotalSubscriptions(), before + 4);
  wallet->SetEnabled(false);
  StaticEvents::CurrencyEvent.AddCurrency.Raise(5, nullptr, 0.0f);
  StaticEvents::CurrencyEvent.SaveCurrency.Raise();
  EXPECT_EQ(wallet->Currency, "0");
  EXPECT_EQ(Stored(), "<none>");

  wallet->SetEnabled(true);
  StaticEvents::CurrencyEvent.AddCurrency.Raise(5, nullptr, 0.0f);
  // Handlers subscribed twice would give 10, and a replay of the gold raised while disabled would
  // too.
  EXPECT_EQ(wallet->Currency, "5") << "one subscription per handler after re-enabling";

  rt.Destroy(&wallet->Owner());
  rt.StepFrame(0.016f);
  EXPECT_FALSE(Currency_Manager::instance);
  EXPECT_EQ(StaticEvents::TotalSubscriptions(), before) << "the wallet left handlers on the bus";
}

TEST_F(WalletFixture, WithoutSavedDataTheWalletStillCounts) {
  setting.gameData = nullptr;
  log::Clear();
  Currency_Manager* wallet = MakeWallet();
  StaticEvents::CurrencyEvent.AddCurrency.Raise(7, nullptr, 0.0f);
  StaticEvents::CurrencyEvent.SaveCurrency.Raise();
  EXPECT_EQ(label->text, "7");
  // Waking and saving without game data log at least two errors between them, yet the balance in
  // memory goes on counting.
  EXPECT_GE(log::CountAtLeast(spdlog::level::err), 2u);
  EXPECT_EQ(wallet->Currency, "7");
}

}  // namespace
