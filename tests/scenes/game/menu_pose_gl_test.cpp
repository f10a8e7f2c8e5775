// The play scene's menu view and the loss flight back to it, in a real GL window at a tall phone size and at a
// small one: the whole merge table stands in the frame above the buttons, wide across it, with the funnels and
// the tower top behind. Pictures of each are kept in the build folder (screenshots/menu_pose_*.png).
#include "flow/GameManager.h"
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "merge/MergeManager.h"
#include "merge/Mergeable.h"
#include "platform/render/Camera.h"
#include "platform/sdl/Screenshot.h"
#include "platform/ui/UILayout.h"
#include "scenes/balls/BallScene.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"
#include "scenes/merge/MergeTableScene.h"
#include "support/game_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

struct Size {
  int width, height;
};

class MenuPose : public ::testing::TestWithParam<Size>, protected scenetest::GameWindow {
 protected:
  void SetUp() override {
    if (!OpenGl(GetParam().width, GetParam().height)) GTEST_SKIP() << "no OpenGL context: " << video.error;
    std::filesystem::create_directories(kFolder);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.StepFrame(1.0f / 60.0f);
  }
  void Shot(const std::string& name) {
    engine::Image image;
    EXPECT_TRUE(engine::CaptureFrame(rt, image));
    const std::string size = std::to_string(GetParam().width) + "x" + std::to_string(GetParam().height);
    EXPECT_TRUE(engine::WritePng(kFolder + "menu_pose_" + name + "_" + size + ".png", image));
  }
  // Lowest screen y (pixels, origin bottom-left) above which no part of `name` reaches, or 0 when not shown.
  float TopOf(const char* name) {
    engine::SceneObject* o = rt.Find(name);
    for (const engine::UIElementLayout& e : engine::LayoutAllCanvases(rt.Screen()))
      if (o && e.object == o) {
        float top = 0;
        for (const glm::vec2& c : e.screen.corners) top = std::max(top, c.y);
        return top;
      }
    return 0;
  }
  // Every table slot and both funnels lie well inside the frame, the table above the buttons and wide
  // across the screen.
  void ExpectTableFramed(const engine::Camera& cam) {
    const float w = float(rt.Screen().width), h = float(rt.Screen().height);
    const float buttonsTop = std::max(TopOf("Purchase Button"), TopOf("Drop Button"));
    EXPECT_GT(buttonsTop, 0.0f) << "no buttons on the menu";
    float left = w, right = 0;
    for (int i = 0; i < scenes::merge::kSlotCount; ++i) {
      SCOPED_TRACE("slot " + std::to_string(i));
      const glm::vec3 centre = scenes::merge::SlotPosition(i);
      const glm::vec3 at = cam.WorldToScreenPoint(centre);
      const float radius = glm::distance(glm::vec2(cam.WorldToScreenPoint(centre + glm::vec3(scenes::merge::kBallRadius, 0, 0))),
                                         glm::vec2(at));
      left = std::min(left, at.x - radius);
      right = std::max(right, at.x + radius);
      EXPECT_GT(at.x - radius, 0.02f * w);
      EXPECT_LT(at.x + radius, 0.98f * w);
      EXPECT_GT(at.y - radius, buttonsTop) << "a ball under the buttons";
      EXPECT_LT(at.y + radius, 0.75f * h) << "the table stands too high";
    }
    EXPECT_GT(right - left, 0.6f * w) << "the table does not fill the frame's width";
    for (const char* funnel : {"Funnel_0", "Funnel_1"}) {
      const glm::vec3 at = cam.WorldToScreenPoint(rt.Find(funnel)->GetTransform().Position());
      EXPECT_GT(at.y, 0.0f) << funnel;
      EXPECT_LT(at.y, h) << funnel;
    }
  }

  static inline const std::string kFolder = std::string(MT_SCREENSHOT_DIR) + "/";
};

TEST_P(MenuPose, TheMenuViewAndTheLossFlightFrameTheWholeTable) {
  assets.gameData.SetLevelNumber(5);
  assets.gameData.SetTutorial(3);
  assets.gameData.SetGold("120");
  assets.gameData.SetBallData(Position_Struct{{1, 2, 3, 4, 5, 6}});
  rt.Scenes().LoadScene(scenes::kPlayScene);
  Frames(60);
  engine::Camera* cam = engine::Camera::Main();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->GetTransform().Position(), glm::vec3(0.0f, 7.51f, -5.92f));
  EXPECT_NEAR(cam->GetTransform().EulerAngles().x, 40.0f, 1e-3f);
  EXPECT_EQ(cam->fieldOfView, 42.0f);
  ASSERT_EQ(rt.FindObjectOfType<MergeManager>()->TableBalls().size(), 6u);
  Shot("menu");
  ExpectTableFramed(*cam);

  // A drop, then the loss: after its delay the camera flies from the tower back out to the menu view at a
  // field of view of 40 and the scene is loaded again from there.
  rt.FindObjectOfType<GameManager>()->GameStartBtn();
  Frames(90);
  Shot("play");
  const int scene = rt.Scenes().ActiveSceneId();
  StaticEvents::LoseEvent.Raise(0.75f);
  Frames(int((0.75 + 1.45) * 60));
  ASSERT_EQ(rt.Scenes().ActiveSceneId(), scene) << "reloaded before the flight ended";
  EXPECT_NEAR(cam->fieldOfView, 40.0f, 0.1f);
  EXPECT_LT(glm::distance(cam->GetTransform().Position(), glm::vec3(0.0f, 7.51f, -5.92f)), 0.05f);
  Shot("loss_flight_end");
  Frames(12);
  EXPECT_NE(rt.Scenes().ActiveSceneId(), scene) << "no reload after the flight";
  Frames(30);
  Shot("after_loss");
  ExpectTableFramed(*engine::Camera::Main());
}

INSTANTIATE_TEST_SUITE_P(PhoneSizes, MenuPose, ::testing::Values(Size{720, 1280}, Size{360, 640}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
