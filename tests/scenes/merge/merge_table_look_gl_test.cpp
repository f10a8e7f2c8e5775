// The merge table as a player sees it at the start of a level: six balls in a row above the buttons, none
// hidden by the purchase button or the drop button's place. The picture is kept in the build folder
// (screenshots/merge-table.png) to look at.
#include "support/render_gl_support.h"

#include "balls/BallData_Asset.h"
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "merge/MergeManager.h"
#include "platform/headless/HeadlessBackends.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/sdl/Screenshot.h"
#include "platform/services/Services.h"
#include "platform/store/MemoryStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiInputInstall.h"
#include "save/GameData.h"
#include "scenes/Backends.h"
#include "scenes/GameLayers.h"
#include "scenes/game/GameScenes.h"
#include "scenes/merge/MergeTableScene.h"
#include "view/CameraManager.h"
#include "bus/SoundDataAsset.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace engine;

TEST(MergeTableLook, EveryBallShowsAboveTheButtons) {
  MemoryStore store;
  GameData data(store);
  GameSetting setting;
  SoundDataAsset sounds;
  BallData_Asset balls;
  setting.gameData = &data;
  setting.SoundData = &sounds;
  data.SetLevelNumber(4);
  data.SetTutorial(3);
  data.SetGold("25");
  Runtime rt;
  SdlVideo video = rendertest::OpenTestVideo(rt);
  RENDER_TEST_REQUIRE_GL(video);
  scenes::RegisterGameLayers();
  scenes::ConnectColliderMeshes();
  InstallHeadlessUiInputAudio(rt);
  InstallPhysics(rt);
  InstallTweens(rt);
  InstallHeadlessServices(rt);

  SceneObject* camObject = rt.CreateObject("Main Camera");
  camObject->SetActive(false);
  auto* camera = camObject->AddComponent<Camera>();
  camera->backgroundColor = {0.55f, 0.78f, 0.95f, 1};
  auto* manager = camObject->AddComponent<CameraManager>();
  manager->cam = camera;
  manager->menuPosition = scenes::kMenuCameraPosition;
  manager->menuEuler = scenes::kMenuCameraEuler;
  manager->menuFieldOfView = scenes::kMenuFieldOfView;
  camObject->SetActive(true);
  rt.CreateObject("Sun")->AddComponent<Light>()->GetTransform().SetEulerAngles({50, -30, 0});

  const int top = 16;
  data.SetBallData(Position_Struct{{1, 2, 3, 5, 9, top}});
  scenes::merge::MergeTableParts table = scenes::merge::BuildMergeTable(rt, balls, setting);
  scenes::merge::MergeUiParts ui = scenes::merge::BuildMergeUi(rt, setting, *table.manager, nullptr, nullptr);
  rt.StepFrame(1.0f / 60);
  StaticEvents::PreStartGameEvent.Raise();
  rt.RunFrames(20, 1.0f / 60);

  Image image;
  ASSERT_TRUE(CaptureFrame(rt, image));
  const std::filesystem::path folder = MT_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(WritePng((folder / "merge-table.png").string(), image));

  const UIRect button = ui.purchaseButton->Owner().GetComponent<RectTransform>()->ScreenRect();
  const uint32_t sky = image.PixelAt(4, image.height / 2);
  for (int i = 0; i < scenes::merge::kSlotCount; ++i) {
    const glm::vec3 p = camera->WorldToScreenPoint(scenes::merge::SlotPosition(i));
    const float radius = std::abs(camera->WorldToScreenPoint(scenes::merge::SlotPosition(i) +
                                                             glm::vec3(scenes::merge::kBallRadius, 0, 0)).x - p.x);
    SCOPED_TRACE(i);
    EXPECT_GT(p.x - radius, 0.0f);
    EXPECT_LT(p.x + radius, float(image.width));
    EXPECT_GT(p.y - radius, button.y + button.h) << "above the purchase button";
    EXPECT_NE(image.PixelAt(int(p.x), int(p.y)), sky) << "the ball is drawn";
  }
}

}  // namespace
