// The real scenes in a real GL window (Xvfb or SDL's offscreen driver), driven through SDL's own event queue
// (mouse presses, moves and releases), with a screenshot of every screen that matters. The pictures are kept
// in the build folder (tests/screenshots/) and each is checked for what must be on it.
#include "balls/BallController.h"
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "merge/MergeManager.h"
#include "merge/Mergeable.h"
#include "view/BallNumber.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/sdl/Screenshot.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "scenes/balls/BallColliderSize.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"
#include "support/game_window.h"
#include "view/DamageSlabNotice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

struct Rgb {
  int r, g, b;
};
Rgb At(const engine::Image& image, int x, int y) {
  const uint32_t p = image.PixelAt(x, y);
  return {int(p >> 24), int((p >> 16) & 0xff), int((p >> 8) & 0xff)};  // packed as 0xRRGGBBAA
}
// Share of the pixels of a rectangle (bottom-left origin) that pass `test`.
double Share(const engine::Image& image, int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) {
  int hits = 0, all = 0;
  for (int y = y0; y < y1; y += 2)
    for (int x = x0; x < x1; x += 2, ++all) hits += test(At(image, x, y));
  return all ? double(hits) / all : 0.0;
}
bool Near(Rgb c, Rgb want, int tolerance) {
  return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance && std::abs(c.b - want.b) <= tolerance;
}

struct ScreensFixture : ::testing::Test, scenetest::GameWindow {
  void SetUp() override {
    const glm::ivec2 size = WindowSize();
    if (!OpenGl(size.x, size.y)) GTEST_SKIP() << "no OpenGL context: " << video.error;
    rt.Scenes().Register("Empty", [](engine::Runtime&) {});
    std::filesystem::create_directories(kFolder);
  }
  virtual glm::ivec2 WindowSize() const { return {720, 1280}; }

  engine::Image Shot(const std::string& name) {
    engine::Image image;
    EXPECT_TRUE(engine::CaptureFrame(rt, image));
    EXPECT_TRUE(engine::WritePng(kFolder + name + ".png", image));
    return image;
  }
  void LoadPlay(int level, int tutorial, const std::string& gold, std::vector<int> layout) {
    rt.Scenes().LoadScene("Empty");  // the table saves its layout when it goes: only then set the store
    bot.Frames(2);
    assets.gameData.SetLevelNumber(level);
    assets.gameData.SetTutorial(tutorial);
    assets.gameData.SetGold(gold);
    if (layout.empty()) assets.gameData.DeleteBallData();
    else assets.gameData.SetBallData(Position_Struct{{layout.begin(), layout.end()}});
    rt.Scenes().LoadScene(scenes::kPlayScene);
    bot.Seconds(1.0);
  }
  void PressKey(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
  }
  float HelixTurn() { return rt.Find("Helix")->GetTransform().EulerAngles().y; }
  engine::UIButton* Button(const char* name) {
    engine::SceneObject* o = rt.Find(name);
    return o ? o->GetComponent<engine::UIButton>() : nullptr;
  }

  // Balls that show their number now, table and falling balls alike.
  int NumbersShown() {
    std::vector<engine::SceneObject*> balls = rt.FindWithTag("Ball");
    if (auto* table = rt.FindObjectOfType<MergeManager>())
      for (Mergeable* m : table->TableBalls()) balls.push_back(&m->Owner());
    int shown = 0;
    for (engine::SceneObject* ball : balls) {
      auto* number = ball->GetComponent<BallNumber>();
      shown += ball->ActiveInHierarchy() && number && number->label && number->label->Enabled();
    }
    return shown;
  }

  static inline const std::string kFolder = "screenshots/";
};

TEST_F(ScreensFixture, EveryScreenOfTheGameShowsWhatItMust) {
  const int w = rt.Screen().width, h = rt.Screen().height;

  // The boot and splash screens: the title on the backdrop.
  const auto backdrop = [](Rgb c) { return c.b > c.r + 40 && c.b > c.g + 20; };
  const auto white = [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; };
  rt.Scenes().LoadScene(scenes::kBootScene);
  bot.Frames(1);
  engine::Image boot = Shot("boot");
  EXPECT_GT(Share(boot, 0, 0, w, h / 4, backdrop), 0.9) << "no backdrop";
  EXPECT_GT(Share(boot, 40, h / 2, w - 40, h / 2 + 250, white), 0.05) << "no title on the boot screen";
  rt.Scenes().LoadScene(scenes::kSplashScene);
  bot.Seconds(0.5);
  engine::Image splash = Shot("splash");
  EXPECT_GT(Share(splash, 40, h / 2, w - 40, h / 2 + 250, white), 0.05) << "no title on the splash";

  // The loading bar, half full.
  rt.Scenes().LoadScene(scenes::kLoadingScene);
  bot.Seconds(1.0);
  engine::Image loading = Shot("loading");
  const auto green = [](Rgb c) { return c.g > 140 && c.g > c.r + 40 && c.g > c.b + 40; };
  EXPECT_GT(Share(loading, w / 2 - 240, h / 2 - 90, w / 2 - 20, h / 2 - 70, green), 0.6) << "no filled bar";
  EXPECT_LT(Share(loading, w / 2 + 60, h / 2 - 90, w / 2 + 240, h / 2 - 70, green), 0.1) << "bar overfilled";
  // The title stands still from one screen to the next.
  const auto titleTop = [&](const engine::Image& image) {
    for (int y = h - 1; y > h / 2; --y)
      if (Share(image, 40, y, w - 40, y + 1, white) > 0.05) return y;
    return -1;
  };
  EXPECT_NEAR(titleTop(loading), titleTop(splash), 2) << "the title jumps between the splash and the loading screen";
  EXPECT_NEAR(titleTop(boot), titleTop(splash), 2);

  // Level 1: the introduction over the tutorial ball's fall.
  LoadPlay(1, 0, "0", {});
  engine::Image intro = Shot("level1_tutorial");
  EXPECT_TRUE(rt.Find("Tutorial 1 Dialog")) << "no introduction";
  EXPECT_FALSE(rt.FindWithTag("Ball").empty()) << "no tutorial ball falling";
  const Rgb introPanel{int(0.1f * 255), int(0.14f * 255), int(0.3f * 255)};
  EXPECT_GT(Share(intro, 60, 80, 120, 300, [&](Rgb c) { return Near(c, introPanel, 40); }), 0.5)
      << "the introduction's panel does not fill its box";
  EXPECT_LT(Share(intro, 60, h / 3, w - 60, h - 300, [&](Rgb c) { return Near(c, introPanel, 25); }), 0.02)
      << "the introduction covers the play";
  ASSERT_TRUE(bot.Click(Button("OK")));
  EXPECT_FALSE(rt.Find("Tutorial 1 Dialog"));

  // Level 3's menu with a filled merge table.
  LoadPlay(3, 3, "100", {1, 1, 2, 0, 3, 0});
  engine::Image menu = Shot("level3_menu");
  EXPECT_EQ(rt.FindObjectOfType<MergeManager>()->TableBalls().size(), 4u);
  // The tower's top row (neutral slabs, grey) behind the table, not sky.
  const auto grey = [](Rgb c) { return std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12 && c.r > 60 && c.r < 180; };
  EXPECT_GT(Share(menu, w * 5 / 18, h * 5 / 16, w * 17 / 36, h * 3 / 8, grey), 0.5) << "no tower top behind the table";
  auto* gold = rt.Find("Gold Text")->GetComponent<engine::UIText>();
  EXPECT_EQ(gold->text, "100");
  EXPECT_GT(Share(menu, w - 150, h - 185, w - 40, h - 115, white), 0.03) << "gold counter shows no digits";

  // A drop in progress: balls on the tower, the tower turned by a drag.
  ASSERT_TRUE(bot.Click(Button("Drop Button")));
  bot.Seconds(1.4);
  bot.Drag({w * 0.3f, h * 0.45f}, {w * 0.6f, h * 0.45f}, 10);
  bot.Seconds(0.3);
  engine::Image drop = Shot("drop");
  EXPECT_FALSE(rt.FindWithTag("Ball").empty()) << "no falling ball";
  // Slabs of few hit points are drawn from the pink end of the slab gradient.
  const auto slabPink = [](Rgb c) { return c.r > 200 && c.b > 150 && c.g < 190; };
  EXPECT_GT(Share(drop, w / 4, h / 10, 3 * w / 4, h / 2, slabPink), 0.2) << "no slab colours on the tower";

  // The level-complete dialog, its panel in the middle of the screen; no ball's number shows through it.
  ASSERT_GT(NumbersShown(), 0);
  StaticEvents::WinEvent.Raise(1.0f);
  bot.Seconds(2.0);
  engine::Image win = Shot("level_complete");
  EXPECT_EQ(NumbersShown(), 0) << "ball numbers show through the level-complete panel";
  const Rgb panel{int(scenes::kDialogPanelColor[0] * 255), int(scenes::kDialogPanelColor[1] * 255),
                  int(scenes::kDialogPanelColor[2] * 255)};
  EXPECT_GT(Share(win, 100, 560, 220, 760,
                  [&](Rgb c) { return Near(c, panel, 30); }), 0.4)
      << "no dialog panel";
  ASSERT_NE(Button("Next Button"), nullptr);

  // The settings panel, opened with its button, over the next level's menu with the hint hand on the
  // purchase button (gold enough from level 3 on).
  ASSERT_TRUE(bot.Click(Button("Next Button")));
  bot.Seconds(1.0);
  ASSERT_GT(NumbersShown(), 0);
  ASSERT_NE(rt.Find("Purchase Hint Hand"), nullptr) << "no hint hand on the menu";
  ASSERT_TRUE(bot.Click(Button("Settings Button")));
  bot.Frames(1);
  engine::Image settings = Shot("settings");
  EXPECT_EQ(NumbersShown(), 0) << "ball numbers show through the settings panel";
  EXPECT_GT(Share(settings, 150, 430, 570, 470,
                  [&](Rgb c) { return Near(c, panel, 30); }), 0.4)
      << "no settings panel";
  // The table's buttons and the hand pointing at one are gone from under the panel, which takes every
  // tap: nothing under it invites one. They are back once it is closed.
  const auto buyGreen = [](Rgb c) { return c.g > c.r + 30 && c.g > c.b + 30; };
  const auto dropOrange = [](Rgb c) { return c.r > c.g + 20 && c.g > c.b + 25; };
  const auto inButton = [&](const engine::Image& image, const char* name, const std::function<bool(Rgb)>& test) {
    const engine::UIRect r = rt.Find(name)->GetComponent<engine::RectTransform>()->ScreenRect();
    return Share(image, int(r.x) + 20, int(r.y) + 10, int(r.x + r.w) - 20, int(r.y + r.h) - 10, test);
  };
  EXPECT_LT(inButton(settings, "Purchase Button", buyGreen), 0.02) << "the purchase button shows under the panel";
  EXPECT_LT(inButton(settings, "Drop Button", dropOrange), 0.02) << "the drop button shows under the panel";
  auto* hintHand = rt.Find("Purchase Hint Hand")->GetComponent<engine::UIImage>();
  EXPECT_FALSE(hintHand->Enabled()) << "the hint hand shows under the panel";
  ASSERT_TRUE(bot.Click(Button("Close Button")));
  EXPECT_EQ(rt.Find("Settings Dialogue"), nullptr);
  bot.Frames(1);
  EXPECT_GT(NumbersShown(), 0) << "the numbers stay hidden once the settings are closed";
  engine::Image closed = Shot("settings_closed");
  EXPECT_GT(inButton(closed, "Purchase Button", buyGreen), 0.3) << "no purchase button once the settings are closed";
  EXPECT_GT(inButton(closed, "Drop Button", dropOrange), 0.3) << "no drop button once the settings are closed";
  EXPECT_TRUE(hintHand->Enabled()) << "no hint hand once the settings are closed";

  // The level-2 tutorial's purchase step: the banner, the hand on the purchase button, no drop button.
  LoadPlay(2, 1, "15", {});
  engine::Image purchase = Shot("tutorial_purchase");
  EXPECT_NE(rt.Find("Purchase Hand"), nullptr) << "no hand on the purchase button";
  EXPECT_EQ(rt.Find("Drop Button"), nullptr);
  EXPECT_GT(Share(purchase, 60, h - 300, w - 60, h - 230, white), 0.03) << "no banner text";

  // The merge step: one ball kept, one bought, the hand between them.
  ASSERT_TRUE(bot.Click(Button("Purchase Button")));
  bot.Seconds(1.0);
  engine::Image tutorial = Shot("tutorial_merge");
  EXPECT_EQ(assets.gameData.GetTutorial(), 2);
  ASSERT_NE(rt.Find("Hand"), nullptr) << "no merge hand";
  EXPECT_EQ(rt.FindObjectOfType<MergeManager>()->TableBalls().size(), 2u);

  // The merge done: the drop button is back with the hand pointing at it, on screen.
  ASSERT_TRUE(bot.MergeOnce());
  bot.Seconds(0.5);
  Shot("tutorial_done");
  EXPECT_EQ(assets.gameData.GetTutorial(), 3);
  engine::SceneObject* hand = rt.Find("Purchase Hand");
  ASSERT_NE(hand, nullptr) << "no hand by the drop button";
  const auto handAt = bot.ScreenCentre(*hand);
  const auto dropAt = bot.ScreenCentre(Button("Drop Button")->Owner());
  ASSERT_TRUE(handAt && dropAt);
  EXPECT_GT(handAt->x, 60.0f);
  EXPECT_LT(handAt->x, float(w) - 60.0f) << "the hand is off the screen's edge";
  EXPECT_NEAR(handAt->x, dropAt->x, 80.0f) << "the hand does not point at the drop button";
  EXPECT_GT(handAt->y, dropAt->y) << "the hand is not above the drop button";
}

TEST_F(ScreensFixture, PanelsHoldTheScreenAndBackClosesThem) {
  const int w = rt.Screen().width, h = rt.Screen().height;
  // Level 1: the settings over the introduction hide it fully; back closes the settings, then the intro.
  LoadPlay(1, 0, "0", {});
  ASSERT_TRUE(rt.Find("Tutorial 1 Dialog"));
  ASSERT_TRUE(bot.Click(Button("Settings Button")));
  bot.Frames(2);
  engine::Image over = Shot("panels_settings_over_intro");
  const Rgb introPanel{int(0.1f * 255), int(0.14f * 255), int(0.3f * 255)};
  const Rgb settingsPanel{int(scenes::kDialogPanelColor[0] * 255), int(scenes::kDialogPanelColor[1] * 255),
                          int(scenes::kDialogPanelColor[2] * 255)};
  // Where the introduction's box is: only the dimmed play field.
  EXPECT_LT(Share(over, 60, 80, 120, 300, [&](Rgb c) { return Near(c, introPanel, 25); }), 0.05)
      << "the introduction shows beside the settings";
  EXPECT_GT(Share(over, 150, 430, 570, 470, [&](Rgb c) { return Near(c, settingsPanel, 30); }), 0.4);
  PressKey(SDLK_ESCAPE);
  bot.Frames(2);
  EXPECT_EQ(rt.Find("Settings Dialogue"), nullptr) << "back leaves the settings open";
  EXPECT_NE(rt.Find("Tutorial 1 Dialog"), nullptr) << "back closed two panels at once";
  PressKey(SDLK_AC_BACK);
  bot.Frames(2);
  EXPECT_EQ(rt.Find("Tutorial 1 Dialog"), nullptr) << "the phone's back leaves the introduction open";

  // Level 3 during the drop: a drag on the settings' dimmed backdrop turns nothing; closed, it does.
  LoadPlay(3, 3, "0", {1, 2, 0, 0, 0, 0});
  ASSERT_TRUE(bot.Click(Button("Drop Button")));
  bot.Seconds(1.0);
  // The first red slab met on this install is explained over the play.
  DamageSlabNotice::DamageSlabMet.Raise();
  bot.Frames(2);
  Shot("damage_slab_notice");
  EXPECT_TRUE(rt.Find("Damage Slab Notice")) << "no word on the red slab";
  // A golden hit shows its "+1" where the slab is.
  std::vector<engine::SceneObject*> slabs = rt.FindWithTag("Slab");
  ASSERT_FALSE(slabs.empty());
  engine::SceneObject* slab = slabs.front();
  // Where the slab was on screen at the hit: the camera goes on following the descent meanwhile.
  const glm::vec3 slabAt = engine::Camera::Main()->WorldToScreenPoint(slab->GetTransform().Position());
  StaticEvents::CurrencyEvent.AddCurrency.Raise(1, slab, 0.0f);
  bot.Frames(3);
  engine::SceneObject* plus = rt.Find("Gold Hit");
  ASSERT_NE(plus, nullptr) << "no +1 over the golden hit";
  EXPECT_EQ(plus->GetComponent<engine::UIText>()->text, "+1");
  const engine::UIRect plusAt = plus->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_NEAR(plusAt.Center().x, slabAt.x, 10.0f);
  EXPECT_GT(plusAt.Center().y, slabAt.y - 10.0f);
  EXPECT_LT(plusAt.Center().y, slabAt.y + 80.0f);
  Shot("gold_hit");
  bot.Seconds(1.0);
  EXPECT_EQ(rt.Find("Gold Hit"), nullptr) << "the +1 stays";
  ASSERT_TRUE(bot.Click(Button("Settings Button")));
  bot.Frames(2);
  const float before = HelixTurn();
  bot.Drag({w * 0.2f, h * 0.2f}, {w * 0.8f, h * 0.2f}, 10);
  bot.Seconds(0.5);
  Shot("panels_settings_drag");
  EXPECT_NEAR(HelixTurn(), before, 0.01f) << "a drag under the settings turned the tower";
  PressKey(SDLK_ESCAPE);
  bot.Frames(2);
  ASSERT_EQ(rt.Find("Settings Dialogue"), nullptr);
  bot.Drag({w * 0.2f, h * 0.2f}, {w * 0.8f, h * 0.2f}, 10);
  bot.Frames(2);
  EXPECT_GT(std::abs(HelixTurn() - before), 1.0f) << "with the panel closed the drag should turn the tower";
}

// The HUD's band and the falling balls share the screen: through a whole drop no ball is drawn under the
// level label, the gold counter or the settings button, at the phone's and a landscape window's shape.
struct ScreensAtSize : ScreensFixture, ::testing::WithParamInterface<glm::ivec2> {
  glm::ivec2 WindowSize() const override { return GetParam(); }
  std::string Suffix() const { return "_" + std::to_string(GetParam().x) + "x" + std::to_string(GetParam().y); }
};

TEST_P(ScreensAtSize, NothingOfTheHudCoversTheFallingBalls) {
  const char* hudParts[] = {"Level Text", "Gold Counter", "Settings Button", "Rows Left"};
  LoadPlay(3, 3, "20", {1, 1, 2, 3, 2, 1, 4, 5, 6, 7, 8, 9});
  engine::Image menu = Shot("menu_full" + Suffix());
  // A number on every table ball: its label shows the ball's level, and white digits are drawn where it is.
  auto* table = rt.FindObjectOfType<MergeManager>();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->TableBalls().size(), 12u);
  for (Mergeable* ball : table->TableBalls()) {
    auto* number = ball->Owner().GetComponent<BallNumber>();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->ShownLevel(), ball->Level);
    const glm::vec3 at = engine::Camera::Main()->WorldToScreenPoint(ball->GetTransform().Position());
    const int r = int(10.0f * float(rt.Screen().height) / 1280.0f * (rt.Screen().width > rt.Screen().height ? 1.6f : 1.0f));
    const double digits = Share(menu, int(at.x) - r, int(at.y) - r, int(at.x) + r, int(at.y) + r,
                                [](Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; });
    EXPECT_GT(digits, 0.08) << "no number seen on the level-" << ball->Level << " ball in slot " << ball->Index;
  }
  // The drop from that full table: twelve balls through the funnels at once.
  ASSERT_TRUE(bot.Click(Button("Drop Button")));
  int looked = 0;
  for (int step = 0; step < 60; ++step) {
    bot.Frames(4);
    if (step == 20) Shot("drop" + Suffix());
    auto* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    for (engine::SceneObject* ball : rt.FindWithTag("Ball")) {
      if (!ball->ActiveInHierarchy()) continue;
      const glm::vec3 at = camera->WorldToScreenPoint(ball->GetTransform().Position());
      if (at.z <= 0) continue;
      ++looked;
      // The ball's model as drawn: its level's radius, seen across the screen.
      const float worldRadius = scenes::BallColliderSize::RadiusForLevel(ball->GetComponent<BallController>()->GetLevel());
      const glm::vec3 side = ball->GetTransform().Position() + camera->GetTransform().Right() * worldRadius;
      const float radius = glm::length(glm::vec2(camera->WorldToScreenPoint(side)) - glm::vec2(at));
      for (const char* name : hudParts) {
        auto* rect = rt.Find(name)->GetComponent<engine::RectTransform>();
        const engine::UIRect r = rect->ScreenRect();
        const bool over = at.x + radius > r.x && at.x - radius < r.x + r.w && at.y + radius > r.y &&
                          at.y - radius < r.y + r.h;
        if (over) Shot(std::string("hud_over_ball_") + name + Suffix());
        EXPECT_FALSE(over) << name << " at (" << r.x << ", " << r.y << ", " << r.w << "x" << r.h << ") over a ball at (" << at.x << ", " << at.y << ") radius " << radius << " after " << step * 4
                           << " frames";
        if (over) return;
      }
    }
  }
  EXPECT_GT(looked, 100) << "too few balls seen";
  // The rows still to go, counted down the tower.
  engine::SceneObject* rows = rt.Find("Rows Left");
  ASSERT_NE(rows, nullptr);
  const std::string rowsText = rows->GetComponent<engine::UIText>()->text;
  EXPECT_NE(rowsText.find("TO GO"), std::string::npos) << rowsText;
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreensAtSize,
                         ::testing::Values(glm::ivec2{720, 1280}, glm::ivec2{1080, 1920}, glm::ivec2{1280, 720},
                                           glm::ivec2{1688, 780}));  // a phone on its side, 844x390 at 2x

}  // namespace
