// A camera-space HUD drawn by GL: the cube below a HUD image shows on top of that image, at the image's
// place, even though a 3D wall stands between the camera and the canvas.
#include "support/canvas_test_helpers.h"
#include "support/render_gl_support.h"
#include "support/render_test_scene.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/Screenshot.h"

#include <gtest/gtest.h>

namespace {

using engine::GlProfile;

::testing::AssertionResult Near(const engine::Image& image, glm::vec2 at, glm::ivec3 want, int tolerance = 6) {
  const int x = int(at.x), y = int(at.y);
  const uint32_t p = image.PixelAt(x, y);
  const glm::ivec3 got(int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255));
  if (glm::all(glm::lessThanEqual(glm::abs(got - want), glm::ivec3(tolerance)))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << got.x << ", " << got.y << ", "
                                       << got.z << "), expected about (" << want.x << ", " << want.y << ", " << want.z
                                       << ")";
}

class CanvasGl : public ::testing::TestWithParam<GlProfile> {};

TEST_P(CanvasGl, ACubeBelowAHudImageIsDrawnOverItAtItsPlace) {
  using namespace engine;
  Runtime rt;
  SdlVideo video = rendertest::OpenTestVideo(rt, GetParam());
  RENDER_TEST_REQUIRE_GL(video);
  Camera* camera = canvastest::MakeCamera(rt, {1, 2, -3}, {0, 20, 0});
  camera->backgroundColor = {0, 0, 0, 1};
  camera->depthTextureMode = DepthTextureMode::Depth;

  // A green wall 10 units in front of the camera, nearer than the canvas, across the middle of the view.
  const Transform& eye = camera->GetTransform();
  SceneObject* wall = rendertest::AddQuad(rt, "wall", eye.Position() + eye.Forward() * 10.0f,
                                          Material::Create("green", {0, 1, 0, 1}, Shading::Unlit));
  wall->GetTransform().SetRotation(eye.Rotation());
  wall->GetTransform().SetLocalScale(glm::vec3(4));

  SceneObject* hud = rt.CreateObject("HUD");
  canvastest::PutInFrontOf(*hud->AddComponent<Canvas>(), camera, 50);
  RectTransform* slot = rendertest::AddRect(rt, hud, "slot", {0.5f, 0.5f}, {100, 200}, {300, 300});
  slot->Owner().AddComponent<UIImage>()->color = {0, 0, 1, 1};
  SceneObject* cube = canvastest::AddCube(rt, "cube", &slot->Owner(), {1, 0, 0, 1});
  cube->GetTransform().SetLocalScale(glm::vec3(120));
  cube->GetTransform().SetLocalEulerAngles(glm::vec3(30));
  log::Clear();
  rt.StepFrame(1.0f / 60.0f);

  Image frame;
  ASSERT_TRUE(CaptureFrame(rt, frame));
  const UIRect image = slot->ScreenRect();
  ASSERT_NEAR(image.Center().x, 460, 1e-3f);
  ASSERT_NEAR(image.Center().y, 840, 1e-3f);
  const glm::vec2 cubeOnScreen(camera->WorldToScreenPoint(cube->GetTransform().Position()));
  EXPECT_NEAR(glm::distance(cubeOnScreen, image.Center()), 0.0f, 0.05f);

  EXPECT_TRUE(Near(frame, image.Center(), {255, 0, 0}));                 // the cube, over the image and the wall
  EXPECT_TRUE(Near(frame, image.Center() + glm::vec2(-40, 30), {255, 0, 0}));
  EXPECT_TRUE(Near(frame, image.Min() + glm::vec2(15, 15), {0, 0, 255}));  // the image around it
  EXPECT_TRUE(Near(frame, image.Max() - glm::vec2(15, 15), {0, 0, 255}));
  EXPECT_TRUE(Near(frame, {100, 840}, {0, 255, 0}));                      // the wall beside the image
  EXPECT_TRUE(Near(frame, {360, 1260}, {0, 0, 0}));                       // nothing above the wall
  EXPECT_NE(video.backend->DepthTexture(), 0u);  // the camera's depth texture is still kept
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 0u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, CanvasGl, ::testing::Values(GlProfile::Core33, GlProfile::Es30),
                         [](const auto& info) { return info.param == GlProfile::Es30 ? "Es30" : "Core33"; });

}  // namespace
