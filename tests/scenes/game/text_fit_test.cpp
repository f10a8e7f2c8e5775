// Every label of every screen of the play scene fits its own rectangle on one line, and stays inside the
// panel it is written on and on the screen, at every window size from a 320-pixel-wide phone to a
// 1080-pixel one and the landscape windows: measured with the game's own font, at the pixel size each
// window draws it.
#include "bus/StaticEvents.h"
#include "platform/core/SceneObject.h"
#include "platform/sdl/TextRasterizer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "support/game_window.h"
#include "view/DamageSlabNotice.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Screen {
  const char* name;
  scenetest::PlaySave save;
  std::function<void(engine::Runtime&, gamebot::Bot&)> reach;
};

engine::UIButton* Button(engine::Runtime& rt, const char* name) {
  engine::SceneObject* o = rt.Find(name);
  return o ? o->GetComponent<engine::UIButton>() : nullptr;
}

// Every active label of the enabled canvases.
void Labels(engine::Transform& t, std::vector<engine::UIText*>& out) {
  if (!t.Owner().ActiveInHierarchy()) return;
  if (auto* text = t.Owner().GetComponent<engine::UIText>(); text && text->Enabled() && !text->text.empty())
    out.push_back(text);
  for (engine::Transform* child : t.Children()) Labels(*child, out);
}

TEST(TextFit, EveryLabelFitsItsPanelAtEveryWindowSize) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) GTEST_SKIP() << "no SDL_ttf";
  engine::TextRasterizer font;
  const glm::ivec2 windows[] = {{320, 568}, {360, 640}, {720, 1280}, {1080, 1920}, {1280, 720}, {844, 390}};
  const Screen screens[] = {
      {"level 1 introduction", 1, 0, "0", {}, nullptr},
      {"level 2 purchase step", 2, 1, "15", {}, nullptr},
      {"level 2 merge step", 2, 2, "5", {1, 1, 0, 0, 0, 0}, nullptr},
      {"menu, merge hint", 3, 3, "0", {1, 1, 2, 0, 0, 0}, nullptr},
      {"menu, buy hint", 3, 3, "100", {1, 0, 0, 0, 0, 0}, nullptr},
      {"menu, drop hint", 3, 3, "0", {1, 2, 0, 0, 0, 0}, nullptr},
      {"drop, red slab told", 3, 3, "0", {1, 2, 0, 0, 0, 0},
       [](engine::Runtime& rt, gamebot::Bot& bot) {
         ASSERT_TRUE(bot.Click(Button(rt, "Drop Button")));
         bot.Seconds(0.5);
         DamageSlabNotice::DamageSlabMet.Raise();
         bot.Frames(2);
       }},
      {"level complete", 3, 3, "0", {1, 0, 0, 0, 0, 0},
       [](engine::Runtime& rt, gamebot::Bot& bot) {
         ASSERT_TRUE(bot.Click(Button(rt, "Drop Button")));
         bot.Seconds(0.3);
         StaticEvents::WinEvent.Raise(1.0f);
         bot.Seconds(2.5);
       }},
      {"settings", 3, 3, "0", {1, 0, 0, 0, 0, 0},
       [](engine::Runtime& rt, gamebot::Bot& bot) {
         ASSERT_TRUE(bot.Click(Button(rt, "Settings Button")));
         bot.Frames(2);
       }},
  };
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    scenetest::GameWindow game;
    game.OpenHeadless();
    engine::Runtime& rt = game.rt;
    game.LoadPlayScene(screen.save);
    if (screen.reach) screen.reach(rt, game.bot);
    for (const glm::ivec2 window : windows) {
      SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
      rt.Screen().width = window.x;
      rt.Screen().height = window.y;
      game.bot.Frames(2);
      std::vector<engine::Canvas*> canvases = engine::Canvas::ActiveCanvases();
      ASSERT_FALSE(canvases.empty());
      int measured = 0;
      for (engine::Canvas* canvas : canvases) {
        const float scale = canvas->ScaleFactor(rt.Screen());
        std::vector<engine::UIText*> labels;
        Labels(canvas->GetTransform(), labels);
        for (engine::UIText* label : labels) {
          SCOPED_TRACE(label->Owner().Name() + " \"" + label->text + "\"");
          auto* rect = label->Owner().GetComponent<engine::RectTransform>();
          ASSERT_NE(rect, nullptr);
          const engine::UIRect box = rect->ScreenRect();
          const float lossy = label->GetTransform().LossyScale().x / canvas->GetTransform().LossyScale().x;
          const int pixels = std::max(1, int(std::lround(label->fontSize * scale * lossy)));
          const engine::TextPicture picture = font.Rasterize(label->text, pixels, 0, engine::render::TextAlignX::Center);
          ASSERT_TRUE(picture);
          const float width = float(picture.image->width - 2 * picture.image->padding) * picture.scale;
          ++measured;
          EXPECT_LE(width, box.w + 2.0f) << "the text runs out of its rectangle";
          // The rectangle is on the screen and inside the panel (an image) it is written on.
          EXPECT_GE(box.x, -1.0f);
          EXPECT_LE(box.x + box.w, float(window.x) + 1.0f);
          for (engine::Transform* up = label->GetTransform().Parent(); up; up = up->Parent()) {
            auto* image = up->Owner().GetComponent<engine::UIImage>();
            auto* panelRect = up->Owner().GetComponent<engine::RectTransform>();
            if (!image || !panelRect) continue;
            const engine::UIRect panel = panelRect->ScreenRect();
            const float textLeft = box.x + (box.w - width) / 2, textRight = textLeft + width;
            EXPECT_GE(textLeft, panel.x - 1.0f) << "the text leaves its panel " << up->Owner().Name();
            EXPECT_LE(textRight, panel.x + panel.w + 1.0f) << "the text leaves its panel " << up->Owner().Name();
            break;
          }
        }
      }
      EXPECT_GE(measured, 3) << "the screen's labels were not found";
    }
  }
}

}  // namespace
