// The table's view after play, headless in a phone-shaped screen: whichever way a play ends, the camera comes
// back to the picture a fresh table has, with nothing left of the play view's slide under the HUD.
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIButton.h"
#include "scenes/game/GameScenes.h"
#include "support/game_window.h"
#include "support/level_play.h"
#include "view/CameraManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Picture {
  glm::mat4 projection{1}, view{1};
  glm::vec2 lensShift{0};
};

bool SameMatrix(const glm::mat4& a, const glm::mat4& b, float eps = 1e-4f) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::fabs(a[c][r] - b[c][r]) > eps) return false;
  return true;
}

struct TableView : ::testing::Test, scenetest::GameWindow {
  TableView() {
    OpenHeadless(720, 1280);
    rt.Scenes().Register("Empty", [](engine::Runtime&) {});
  }

  Picture Now() {
    engine::Camera* camera = engine::Camera::Main();
    EXPECT_NE(camera, nullptr);
    if (!camera) return {};
    return {camera->ProjectionMatrix(), camera->ViewMatrix(), camera->EffectiveLensShift()};
  }
  // The play scene from a save at `level` with `balls` balls of `ballLevel` on the table, settled.
  Picture FreshTable(int level, int ballLevel, int balls = scenes::merge::kSlotCount) {
    rt.Scenes().LoadScene("Empty");  // a table going away saves its layout: the save is set after that
    bot.Frames(2);
    testsupport::SaveLevelWithFullTable(assets.gameData, level, ballLevel);
    std::vector<std::int32_t> layout(scenes::merge::kSlotCount, 0);
    std::fill_n(layout.begin(), balls, ballLevel);
    assets.gameData.SetBallData(Position_Struct{layout});
    assets.gameData.SetGold("0");
    rt.Scenes().LoadScene(scenes::kPlayScene);
    bot.Seconds(1.0);
    return Now();
  }
  // The drop's balls played out as a player would, turning the tower's gaps under them, until decided.
  void PlayOut() {
    bot.Seconds(0.5);
    bot.MeasureGapColumn();
    EXPECT_TRUE(bot.AimUntilDecided(assets.setting, 90.0)) << "the play never ended";
  }
  engine::UIButton* Button(const char* name) {
    engine::SceneObject* o = rt.Find(name);
    return o ? o->GetComponent<engine::UIButton>() : nullptr;
  }
  // Frames until the play scene is loaded again; the picture of the flight's last frame but one (the
  // frame that ends the flight loads the scene), and whether the play view's slide ever grew on the way.
  bool UntilReloaded(double seconds, Picture& lastBefore, bool& slideGrew) {
    const int scene = rt.Scenes().ActiveSceneId();
    float slide = std::fabs(Now().lensShift.y);
    slideGrew = false;
    for (int frame = 0; frame < int(seconds * 60); ++frame) {
      lastBefore = Now();
      bot.Frames(1);
      if (rt.Scenes().ActiveSceneId() != scene) {
        bot.Seconds(1.0);
        return true;
      }
      const float now = std::fabs(Now().lensShift.y);
      slideGrew = slideGrew || now > slide + 1e-6f;
      slide = now;
    }
    return false;
  }
};

// A loss flies the camera back out to the table: the slide eases away with the flight, so the flight ends
// on the table's framing (at the flight's own field of view) and the reload does not jump.
TEST_F(TableView, ALossFliesBackToTheFreshTablesPicture) {
  struct Case {
    const char* name;
    int level, ballLevel, balls;
    std::function<void(TableView&)> lose;  // from the drop on
  };
  const Case cases[] = {
      {"a play lost by its balls", 120, 1, 1, [](TableView& t) { t.PlayOut(); }},
      {"a loss while the camera still glides in", 4, 1, 12,
       [](TableView& t) {
         t.bot.Seconds(0.6);  // the glide is under way: the slide is partly there
         StaticEvents::LoseEvent.Raise(0.0f);
         t.bot.Frames(2);  // the flight out has begun
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture fresh = FreshTable(c.level, c.ballLevel, c.balls);
    ASSERT_EQ(fresh.lensShift, glm::vec2(0));
    ASSERT_TRUE(bot.Click(Button("Drop Button")));
    c.lose(*this);
    ASSERT_TRUE(assets.setting.IsGameOverStatus()) << "not lost";
    const float slideAtLoss = Now().lensShift.y;
    EXPECT_LT(slideAtLoss, -0.01f) << "the play view had no slide to take away";

    Picture flightEnd;
    bool slideGrew = true;
    ASSERT_TRUE(UntilReloaded(4.0, flightEnd, slideGrew)) << "no reload after the loss";
    EXPECT_FALSE(slideGrew) << "the slide grew on the way out";
    // The last frame but one of the flight: the ease has all but arrived.
    EXPECT_NEAR(flightEnd.lensShift.y, 0.0f, 1e-3f) << "the flight ends with the play view's slide";
    EXPECT_TRUE(SameMatrix(flightEnd.view, fresh.view, 1e-2f)) << "the flight ends off the table's view";

    const Picture reloaded = Now();
    EXPECT_TRUE(SameMatrix(reloaded.projection, fresh.projection)) << "the table's projection differs after the loss";
    EXPECT_TRUE(SameMatrix(reloaded.view, fresh.view));
  }
}

// A win leaves the camera over the tower behind the dialog; its next button brings the next level's table
// framed as a fresh one.
TEST_F(TableView, AWinsNextButtonBringsTheFreshTablesPicture) {
  const Picture fresh = FreshTable(3, 9);
  ASSERT_TRUE(bot.Click(Button("Drop Button")));
  PlayOut();
  ASSERT_TRUE(assets.setting.IsLevelCompleteStatus()) << "not won";
  bot.Seconds(1.5);
  EXPECT_LT(Now().lensShift.y, -0.01f) << "the play view had no slide";
  const int scene = rt.Scenes().ActiveSceneId();
  ASSERT_TRUE(bot.Click(Button("Next Button")));
  bot.Seconds(1.0);
  ASSERT_NE(rt.Scenes().ActiveSceneId(), scene);
  const Picture next = Now();
  EXPECT_EQ(next.lensShift, glm::vec2(0));
  EXPECT_TRUE(SameMatrix(next.projection, fresh.projection)) << "the table's projection differs after the win";
  EXPECT_TRUE(SameMatrix(next.view, fresh.view));
}

}  // namespace
