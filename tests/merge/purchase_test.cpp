// The purchase button: what a tap buys, what it costs, and what it leaves in storage.
#include "merge_world.h"

#include "save/GamePrefKeys.h"

using namespace mergetest;

namespace {

using Layout = std::vector<std::int32_t>;

struct PurchaseCounter {
  PurchaseCounter() { id = StaticEvents::PurchaseEvent.Subscribe([this] { ++count; }); }
  ~PurchaseCounter() { StaticEvents::PurchaseEvent.Unsubscribe(id); }
  int count = 0;
  engine::SubscriptionId id;
};

bool ShowsLook(const MergeScene& s, const ImageSprites& look) {
  const PurchaseManager& p = *s.ui.purchase;
  return p.PurchaseButtonImage->sprite == look.ButtonSprite && p.BallImage->sprite == look.BallSprite &&
         p.GoldImage->sprite == look.GoldSprite;
}

TEST_F(MergeTest, AFullTableMakesTheButtonDoNothingAtAll) {
  MergeScene& s = LoadWith({1, 2, 1, 2, 1, 2, 2, 1, 2, 1, 2, 1}, {.gold = "100"});
  EXPECT_EQ(s.Table().IsSlotAvailable(), -1);
  EXPECT_FALSE(s.Table().BuyNewBalls(-1));
  s.ui.purchase->PurchaseButtonImage->sprite = nullptr;  // a refresh would set it again
  PurchaseCounter purchases;
  s.Buy();
  EXPECT_EQ(purchases.count, 0);
  EXPECT_EQ(s.ui.purchase->PurchaseButtonImage->sprite, nullptr);
  EXPECT_EQ(s.wallet->Currency, "100");
  EXPECT_EQ(save.data.GetGold(), "100");
  EXPECT_EQ(s.DesignEvents("Buy_4"), 0);
  EXPECT_EQ(save.Layout().Level, (Layout{1, 2, 1, 2, 1, 2, 2, 1, 2, 1, 2, 1}));
}

TEST_F(MergeTest, GoldTenAtPriceTenBuysAndLeavesZeroStored) {
  MergeScene& s = LoadWith({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {.levelNumber = 5, .gold = "10"});
  EXPECT_EQ(save.data.GetPrice(), "10") << "stored on the first run";
  EXPECT_EQ(s.ui.priceLabel->text, "10");
  EXPECT_TRUE(ShowsLook(s, s.ui.purchase->OnPurcahseSprite));
  PurchaseCounter purchases;

  s.Buy();
  EXPECT_EQ(s.LevelIn(1), 1);
  EXPECT_EQ(save.Layout().Level, (Layout{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) << "a paid ball is saved at once";
  EXPECT_EQ(save.data.GetGold(), "0");
  EXPECT_EQ(s.wallet->Currency, "0");
  EXPECT_EQ(purchases.count, 1);
  EXPECT_EQ(s.DesignEvents("Buy_5"), 1);
  EXPECT_TRUE(ShowsLook(s, s.ui.purchase->OffPurcahseSprite));
  EXPECT_EQ(s.ui.priceLabel->text, "10");
  s.Run(0.1f);
  EXPECT_GT(s.goldIcon->GetTransform().LocalScale().x, 1.02f) << "the HUD gold icon pulses";
  s.Run(0.6f);
  EXPECT_FLOAT_EQ(s.goldIcon->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(MergeTest, GoldNineBuysNothingAndShowsTheNotAffordableLook) {
  MergeScene& s = LoadWith({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {.gold = "9"});
  EXPECT_TRUE(ShowsLook(s, s.ui.purchase->OffPurcahseSprite));
  s.ui.purchase->PurchaseButtonImage->sprite = nullptr;
  PurchaseCounter purchases;
  s.Buy();
  EXPECT_EQ(purchases.count, 0);
  EXPECT_EQ(s.Levels(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(save.data.GetGold(), "9");
  EXPECT_TRUE(ShowsLook(s, s.ui.purchase->OffPurcahseSprite)) << "refreshed";
}

TEST_F(MergeTest, ThePriceIsStoredOnceAndEveryBallCostsIt) {
  MergeScene& s = LoadWith({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {.gold = "35"});
  for (int i = 0; i < 3; ++i) s.Buy();
  EXPECT_EQ(s.Levels(), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(save.data.GetPrice(), "10");
  EXPECT_EQ(save.data.GetGold(), "5");

  save.data.SetPrice("25");  // a price stored earlier stays as it is
  MergeScene& t = Load({.gold = "60"});
  EXPECT_EQ(t.ui.priceLabel->text, "25");
  t.Buy();
  EXPECT_EQ(save.data.GetGold(), "35");
  EXPECT_EQ(save.data.GetPrice(), "25");
}

// A stored price that is not an amount counts as no price: the button stores the first price, which buys,
// and the unreadable one is kept under its backup key.
TEST_F(MergeTest, AnUnreadablePriceIsReplacedByTheFirstPriceAndKept) {
  const std::string plenty(40, '9');
  for (const char* price : {"12.5", "-5", "1e3", ""}) {
    SCOPED_TRACE(price);
    scene.reset();
    save.data.SetPrice(price);
    save.store->DeleteKey("Price.unreadable");
    MergeScene& s = LoadWith({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {.gold = plenty});
    EXPECT_EQ(s.ui.priceLabel->text, "10");
    s.Buy();
    EXPECT_EQ(s.LevelIn(0), 1);
    EXPECT_EQ(save.data.GetGold(), std::string(38, '9') + "89");
    EXPECT_EQ(save.data.GetPrice(), "10");
    EXPECT_EQ(save.store->GetString("Price.unreadable", "<none>"), price);
  }
}

// A price the wallet cannot be asked to spend (it spends 32-bit amounts) could never buy anything: it is
// kept under its backup key like any unreadable price, and the first price takes its place and buys.
TEST_F(MergeTest, APriceBeyondThirtyTwoBitsIsKeptAndTheFirstPriceBuys) {
  const std::string plenty(40, '9');
  for (const char* price : {"2147483648", "99999999999", "0000000000004294967296"}) {
    SCOPED_TRACE(price);
    scene.reset();
    save.data.SetPrice(price);
    save.store->DeleteKey("Price.unreadable");
    MergeScene& s = LoadWith({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {.gold = plenty});
    EXPECT_EQ(s.ui.priceLabel->text, "10");
    PurchaseCounter purchases;
    s.Buy();
    EXPECT_EQ(purchases.count, 1);
    EXPECT_EQ(s.LevelIn(0), 1);
    EXPECT_EQ(save.data.GetGold(), std::string(38, '9') + "89");
    EXPECT_EQ(save.data.GetPrice(), "10");
    EXPECT_EQ(save.store->GetString("Price.unreadable", "<none>"), price);
  }
  for (const char* price : {"2147483647", "0002147483647"}) {
    SCOPED_TRACE(price);
    scene.reset();
    save.data.SetPrice(price);
    MergeScene& s = LoadWith({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {.gold = plenty});
    s.Buy();
    EXPECT_EQ(s.LevelIn(0), 1) << "the largest 32-bit price still buys";
    EXPECT_EQ(save.data.GetPrice(), price);
  }
}

TEST_F(MergeTest, TheHintHandShowsFromLevelThreeWithEnoughGold) {
  struct Case {
    int level;
    const char* gold;
    bool shown;
  };
  for (const Case& c : {Case{3, "39", true}, Case{3, "38", false}, Case{2, "500", false}, Case{9, "1000", true}}) {
    SCOPED_TRACE(std::to_string(c.level) + " " + c.gold);
    MergeScene& s = LoadWith({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {.levelNumber = c.level, .tutorialStep = 3, .gold = c.gold});
    EXPECT_EQ(s.ui.hintHand->ActiveSelf(), c.shown);
    if (c.shown) {
      s.Buy();
      EXPECT_FALSE(s.ui.hintHand->ActiveSelf()) << "hidden after a purchase";
    }
  }
}

}  // namespace
