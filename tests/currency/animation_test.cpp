/*
 * Checks the coins that fly to the gold counter, for both the flat bursts and the single 3D coin.
 * A fixture builds a small scene on a headless audio server, and each test starts coins either by
 * raising a bus event or by calling the component directly. Coins and sounds are there as soon as
 * the call returns, so those checks come before a frame is stepped. Flight, landing and the pop of
 * the counter icon are tweens, so they move only while the test steps the runtime. Expected values
 * are worked out from game time, not from a count of frames.
 */
#include "currency/Currency_Animation.h"

#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/headless/HeadlessAudioServer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "bus/SoundDataAsset.h"

#include "support/glm_expect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr float kEps = 1e-3f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) { testsupport::ExpectNear(a, b, eps); }

// The raw pointers refer to objects that live in rt and must not be deleted here.
struct CoinFixture : ::testing::Test {
  CoinFixture() {
    InstallTweens(rt);
    // The cast recovers the headless type, whose History() lists the played sounds that the tests
    // count.
    audio = &static_cast<HeadlessAudioServer&>(
        rt.AddServer<AudioServer>(std::make_unique<HeadlessAudioServer>(rt)));
    auto gold = std::make_shared<AudioClip>();
    gold->name = "gold";
    gold->samples.assign(4410, 0);
    sounds.currencySounds.GoldSound = gold;
    sounds.gameSetting = &setting;
    setting.setting = Setting_{false, true};
    setting.SoundData = &sounds;

    coin3D = rt.CreateTemplate("Coin");
    coin2D = rt.CreateTemplate("FlatCoin");
    coin2D->AddComponent<RectTransform>();
    coin2D->AddComponent<UIImage>();

    slab = rt.CreateObject("golden slab");
    // Slab and anchor differ by (1, -4, 2) - (0, 10, 0) = (1, -14, 2), the start position the 3D
    // test expects; move either one and that number changes.
    slab->GetTransform().SetPosition({1, -4, 2});
    counter = rt.CreateObject("counter anchor");
    counter->GetTransform().SetPosition({0, 10, 0});

    winScreen = rt.CreateObject("WinCanvas");
    winCanvas = winScreen->AddComponent<Canvas>();
    dialogGold = rt.CreateObject("dialog gold", winScreen);
    dialogGold->AddComponent<RectTransform>();
    screenGold = rt.CreateObject("screen gold", winScreen);
    screenGold->AddComponent<RectTransform>();
    // One more sibling, so that "last child" means something when the burst moves the gold
    // background here.
    rt.CreateObject("dialog", winScreen);

    SceneObject* hud = rt.CreateObject("HUD");
    hud->AddComponent<Canvas>();
    background = rt.CreateObject("gold background", hud)->AddComponent<RectTransform>();
    icon = rt.CreateObject("gold icon", background ? &background->Owner() : hud);

    SceneObject* o = rt.CreateObject("Currency_Animation");
    // Kept inactive until the fields are set, so the component wakes with its templates, canvas
    // and audio source in place.
    o->SetActive(false);
    anim = o->AddComponent<Currency_Animation>();
    source = o->AddComponent<AudioSource>();
    anim->Template = coin3D;
    anim->Template2D = coin2D;
    anim->CurrencyBG = background;
    anim->WinCanvas = winCanvas;
    anim->CurrencyImage = icon;
    anim->gameSetting = &setting;
    anim->AS = source;
    o->SetActive(true);
  }

  // Looks at direct children only and knows a coin by its template's name. Coins that have landed
  // and are switched off count too, so the result is how many were made, not how many are flying.
  std::vector<SceneObject*> CoinsUnder(SceneObject* parent) const {
    std::vector<SceneObject*> coins;
    for (Transform* t : parent->GetTransform().Children())
      if (t->Owner().Name() == "FlatCoin" || t->Owner().Name() == "Coin") coins.push_back(&t->Owner());
    return coins;
  }
  // Steps in small frames until game time reaches `until`.
  void RunUntil(double until) {
    while (rt.Time().time + 1e-6 < until) rt.StepFrame(0.01f);
  }

  Runtime rt;
  HeadlessAudioServer* audio = nullptr;
  GameSetting setting;
  SoundDataAsset sounds;
  SceneObject* coin3D = nullptr;
  SceneObject* coin2D = nullptr;
  SceneObject* slab = nullptr;
  SceneObject* counter = nullptr;
  SceneObject* winScreen = nullptr;
  Canvas* winCanvas = nullptr;
  SceneObject* dialogGold = nullptr;
  SceneObject* screenGold = nullptr;
  RectTransform* background = nullptr;
  SceneObject* icon = nullptr;
  Currency_Animation* anim = nullptr;
  AudioSource* source = nullptr;
};

// A request for 12 is capped at five coins, while smaller amounts give one coin each, as the next
// test shows with 2.
TEST_F(CoinFixture, BurstOfTwelvePlaysFiveCoinsATenthOfASecondApart) {
  EXPECT_EQ(Currency_Animation::instance.Get(), anim);
  const float delay = 0.05f;
  StaticEvents::CurrencyEvent.Array_Of_Currency_Animation_Event.Raise(12, dialogGold, screenGold, 1, delay);
  EXPECT_TRUE(anim->gol);

  std::vector<SceneObject*> coins = CoinsUnder(screenGold);
  // An ASSERT, because the loop below indexes five entries and must not run on a shorter list.
  ASSERT_EQ(coins.size(), 5u);
  EXPECT_EQ(audio->History().size(), 5u) << "one gold sound per coin";

  // The flat coins shrink linearly from 2 to 1 over a second, each from its own start.
  RunUntil(0.5);
  // Read back from the clock, since the last small frame may end slightly off 0.5.
  const double now = rt.Time().time;
  for (int i = 0; i < 5; ++i) {
    // Coin 0 starts at 0.05 and is at 2 - 0.45 = 1.55 by 0.5 s; coin 4 starts at 0.45 and is still
    // at 1.95.
    const double started = delay + 0.1 * i;
    EXPECT_NEAR(coins[i]->GetTransform().LocalScale().x, 2.0 - (now - started), kEps) << "coin " << i;
    EXPECT_TRUE(coins[i]->ActiveSelf());
  }

  // Each lands on the counter and is switched off there; none is reused.
  RunUntil(delay + 0.4 + 1.0 + 0.05);
  // The last coin starts at 0.45 s and flies for one second, so stopping at 1.5 s leaves 0.05 s to
  // spare.
  for (SceneObject* coin : coins) {
    EXPECT_FALSE(coin->ActiveSelf());
    ExpectNear(coin->GetTransform().LocalPosition(), {-93, 0, 0});
    ExpectNear(coin->GetTransform().LocalScale(), {1, 1, 1});
  }
  ExpectNear(icon->GetTransform().LocalScale(), glm::vec3(1.1f));
}

TEST_F(CoinFixture, BurstBringsTheCounterOntoTheWinScreenEvenWithoutCoins) {
  // Zero and a negative amount make no coins yet must still move the counter. The later rounds
  // find it already on the win screen, where it has to stay the last child.
  const int values[] = {0, -3, 2};
  for (int value : values) {
    anim->Array_Of_Currency_Animation(value, dialogGold, screenGold, 1, 0.0f);
    EXPECT_EQ(background->Owner().Parent(), winScreen);
    EXPECT_EQ(background->GetTransform().GetSiblingIndex(), winScreen->GetTransform().ChildCount() - 1);
    EXPECT_EQ(background->AnchoredPosition(), glm::vec2(-125, -151));
  }
  // The total over all three rounds: 0 + 0 + 2.
  EXPECT_EQ(CoinsUnder(screenGold).size(), 2u);
}

TEST_F(CoinFixture, ThreeDCoinFliesFromTheSlabToTheCounter) {
  // Draws the angle the coin is about to get, then reseeds so the coin draws the same one. Another
  // draw from the shared generator ahead of the coin's rotation would break the match.
  Random::Shared().InitState(77);
  const float r = Random::Shared().Range(0.0f, 180.0f);
  Random::Shared().InitState(77);
  anim->PlayCurrencyAnimation(slab, counter, 40, 0.0f);  // the amount changes nothing

  std::vector<SceneObject*> coins = CoinsUnder(counter);
  ASSERT_EQ(coins.size(), 1u);
  Transform& coin = coins[0]->GetTransform();
  EXPECT_TRUE(coins[0]->ActiveSelf());
  ExpectNear(coin.LocalPosition(), {1, -14, 2});  // the slab seen from the counter
  ExpectNear(coin.LocalScale(), glm::vec3(250));
  // One random angle serves all three axes.
  const glm::quat expected = EulerToQuat(glm::vec3(r));
  // q and -q are the same rotation, so the dot product may be 1 or -1; hence the absolute value.
  EXPECT_NEAR(std::abs(glm::dot(coin.LocalRotation(), expected)), 1.0f, 1e-5f);
  ASSERT_EQ(audio->History().size(), 1u);
  EXPECT_EQ(audio->History()[0].clipName, "gold");

  RunUntil(0.13);
  // Brackets the flight time: still on its way at 0.13 s, landed and switched off by 0.3 s.
  EXPECT_TRUE(coins[0]->ActiveSelf());
  RunUntil(0.3);
  EXPECT_FALSE(coins[0]->ActiveSelf());
  ExpectNear(coin.LocalPosition(), {-93, 0, 0});
  ExpectNear(coin.LocalScale(), glm::vec3(25));
}

TEST_F(CoinFixture, EveryCoinRestartsTheCounterPopFromFullSize) {
  StaticEvents::CurrencyEvent.Currency_Animation_Event.Raise(slab, counter, 1, 0.0f);
  RunUntil(0.3);
  ExpectNear(icon->GetTransform().LocalScale(), glm::vec3(1.1f));

  StaticEvents::CurrencyEvent.Currency_Animation_Event.Raise(slab, counter, 1, 0.0f);
  ExpectNear(icon->GetTransform().LocalScale(), glm::vec3(1.0f));
  rt.StepFrame(0.1f);
  // Taken 0.1 s into the pop, as the mark that a restarted pop must stay below after a shorter
  // step.
  const float midway = icon->GetTransform().LocalScale().x;
  EXPECT_GT(midway, 1.0f);
  // A second coin mid-pop starts over from 1 and the first pop no longer pulls on the icon.
  StaticEvents::CurrencyEvent.Currency_Animation_Event.Raise(slab, counter, 1, 0.0f);
  ExpectNear(icon->GetTransform().LocalScale(), glm::vec3(1.0f));
  rt.StepFrame(0.02f);
  // Only 0.02 s into the new pop. Had the old one carried on, the icon would be at or beyond the
  // midway size.
  EXPECT_LT(icon->GetTransform().LocalScale().x, midway);
  RunUntil(1.0);
  ExpectNear(icon->GetTransform().LocalScale(), glm::vec3(1.1f));
  // Three raises, three separate coins; the landed ones are still children of the counter.
  EXPECT_EQ(CoinsUnder(counter).size(), 3u);
}

TEST_F(CoinFixture, DisabledAnimationIgnoresTheEventsAndHoldsThePop) {
  StaticEvents::CurrencyEvent.Currency_Animation_Event.Raise(slab, counter, 1, 0.0f);
  rt.StepFrame(0.05f);
  anim->SetEnabled(false);
  const glm::vec3 held = icon->GetTransform().LocalScale();
  // 0.6 s in all, twice the time in which an undisturbed pop reaches 1.1, so an icon that has not
  // moved is really held.
  rt.RunFrames(30, 0.02f);
  ExpectNear(icon->GetTransform().LocalScale(), held);

  StaticEvents::CurrencyEvent.Currency_Animation_Event.Raise(slab, counter, 1, 0.0f);
  StaticEvents::CurrencyEvent.Array_Of_Currency_Animation_Event.Raise(3, dialogGold, screenGold, 1, 0.0f);
  // The one coin dates from before the switch-off, as does the single sound below.
  EXPECT_EQ(CoinsUnder(counter).size(), 1u);
  EXPECT_TRUE(CoinsUnder(screenGold).empty());
  EXPECT_EQ(audio->History().size(), 1u);
}

TEST_F(CoinFixture, MissingTemplateOrParentSkipsTheCoinWithALogLine) {
  log::Clear();
  anim->PlayCurrencyAnimation(nullptr, counter, 1, 0.0f);
  anim->PlayCurrencyAnimation(slab, nullptr, 1, 0.0f);
  // Clears the flat template alone, so this third call fails for its template while both of its
  // objects are valid.
  anim->Template2D = nullptr;
  anim->PlayCurrencyAnimation_2D(dialogGold, screenGold, 1, 0.0f);
  EXPECT_TRUE(CoinsUnder(counter).empty());
  EXPECT_TRUE(CoinsUnder(screenGold).empty());
  EXPECT_TRUE(audio->History().empty());
  // One warning for each skipped call: no source, no parent, no template.
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 3u);
}

}  // namespace
