// The GL backend for real: a scene rendered to a PNG, read back and checked pixel by pixel, on both the
// desktop (3.3 core) and the phone (ES 3.0) profile.
#include "support/render_gl_support.h"
#include "support/render_test_scene.h"

#include "platform/core/Log.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlWindow.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <SDL.h>

#include <filesystem>

namespace {

using engine::GlProfile;
using engine::Image;

struct Rgb {
  int r, g, b;
};

Rgb PixelOf(const Image& image, int x, int y) {
  const uint32_t p = image.PixelAt(x, y);
  return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)};
}

// Captures differ by a few levels between drivers and profiles.
::testing::AssertionResult Near(const Image& image, int x, int y, Rgb want, int tolerance = 6) {
  const Rgb got = PixelOf(image, x, y);
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", "
                                       << got.b << "), expected about (" << want.r << ", " << want.g << ", " << want.b
                                       << ")";
}

Image LoadPng(const std::string& path) {
  Image image;
  int channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
  if (!data) return image;
  // PNG rows run top-down; Image keeps them bottom-up like the GL read-back.
  const std::size_t row = std::size_t(image.width) * 4;
  image.rgba.resize(row * std::size_t(image.height));
  for (int y = 0; y < image.height; ++y)
    std::copy_n(data + std::size_t(image.height - 1 - y) * row, row, image.rgba.data() + std::size_t(y) * row);
  stbi_image_free(data);
  return image;
}

std::string TempPng(const char* name) {
  return (std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()) + ".png"))
      .string();
}

class RenderGlScene : public ::testing::TestWithParam<GlProfile> {};

TEST_P(RenderGlScene, EveryPartLandsWhereTheCameraAndTheLayoutPutIt) {
  engine::Runtime rt;
  engine::SdlVideo video = rendertest::OpenTestVideo(rt, GetParam());
  RENDER_TEST_REQUIRE_GL(video);
  ASSERT_EQ(rt.Screen().width, 720);
  ASSERT_EQ(rt.Screen().height, 1280);

  rendertest::TestScene s = rendertest::BuildTestScene(rt);
  s.litB->GetMaterial().color = {0, 0, 1, 1};  // its own instance: the other lit quad stays green
  rt.StepFrame(1.0f / 60.0f);

  const std::string path = TempPng(GetParam() == GlProfile::Es30 ? "render-scene-es" : "render-scene");
  ASSERT_TRUE(engine::SaveScreenshot(rt, path));
  const Image png = LoadPng(path);
  std::filesystem::remove(path);
  ASSERT_EQ(png.width, 720);
  ASSERT_EQ(png.height, 1280);

  const auto screen = [&](const glm::vec3& world) { return glm::ivec2(glm::vec2(s.camera->WorldToScreenPoint(world))); };
  const auto at = [&](const glm::vec3& world) { return screen(world); };

  // Unlit mesh in its material colour, with its edges exactly where the camera maps its corners.
  const glm::ivec2 red = at({1.5f, 1.5f, 0});
  EXPECT_TRUE(Near(png, red.x, red.y, {255, 0, 0}));
  const glm::ivec2 lowerLeft = screen({0.5f, 0.5f, 0}), upperRight = screen({2.5f, 2.5f, 0});
  EXPECT_TRUE(Near(png, lowerLeft.x + 3, lowerLeft.y + 3, {255, 0, 0}));
  EXPECT_TRUE(Near(png, lowerLeft.x - 3, lowerLeft.y - 3, {0, 0, 0}));
  EXPECT_TRUE(Near(png, upperRight.x - 3, upperRight.y - 3, {255, 0, 0}));
  EXPECT_TRUE(Near(png, upperRight.x + 3, upperRight.y + 3, {0, 0, 0}));
  // +x of the game frame is to the right on screen, +y up.
  EXPECT_GT(red.x, 360);
  EXPECT_GT(red.y, 640);

  // A quad turned away from the camera is culled.
  const glm::ivec2 back = at({-1.5f, 1.5f, 0});
  EXPECT_TRUE(Near(png, back.x, back.y, {0, 0, 0}));

  // Lit quads facing the light, shaded in linear light (gamma 2): ambient 0.2 (0.04 linear) + light 0.5
  // = 0.54, shown as sqrt(0.54) = 187. The recoloured one is blue, its twin still green.
  const glm::ivec2 litA = at({-1.5f, -1.5f, 0}), litB = at({1.5f, -1.5f, 0});
  EXPECT_TRUE(Near(png, litA.x, litA.y, {0, 187, 0}));
  EXPECT_TRUE(Near(png, litB.x, litB.y, {0, 0, 187}));

  // The sprite is a world-space quad, half transparent over black.
  const glm::ivec2 sprite = at({0, -4, 0});
  EXPECT_TRUE(Near(png, sprite.x, sprite.y, {128, 128, 0}, 8));
  const glm::ivec2 spriteEdge = screen({1.0f, -4.0f, 0});
  EXPECT_TRUE(Near(png, spriteEdge.x + 4, spriteEdge.y, {0, 0, 0}));

  // The particle burst piles up white at its centre.
  const glm::ivec2 burst = at({0, 0, 0});
  EXPECT_GT(PixelOf(png, burst.x, burst.y).r, 200);
  EXPECT_TRUE(Near(png, burst.x + 60, burst.y, {0, 0, 0}));

  // UI image, half filled from the left: rectangle 20..220 x 20..120 pixels.
  EXPECT_TRUE(Near(png, 30, 30, {0, 0, 255}));
  EXPECT_TRUE(Near(png, 110, 110, {0, 0, 255}));
  EXPECT_TRUE(Near(png, 130, 70, {0, 0, 0}));
  EXPECT_TRUE(Near(png, 10, 70, {0, 0, 0}));

  // Sprite image 500..700 x 1060..1260: the texture's top row at the top, not mirrored.
  EXPECT_TRUE(Near(png, 550, 1210, {255, 0, 0}));
  EXPECT_TRUE(Near(png, 650, 1210, {0, 255, 0}));
  EXPECT_TRUE(Near(png, 550, 1110, {0, 0, 255}));
  EXPECT_TRUE(Near(png, 650, 1110, {255, 255, 255}));

  // The label: white glyphs centred in its box 20..400 x 1070..1170, nothing of it outside.
  int inside = 0, outside = 0;
  glm::ivec2 lo(10000), hi(-1);
  for (int y = 1000; y < 1250; ++y)
    for (int x = 0; x < 490; ++x) {
      const Rgb p = PixelOf(png, x, y);
      if (p.r < 128 || p.g < 128 || p.b < 128) continue;
      const bool inBox = x >= 20 && x < 400 && y >= 1070 && y < 1170;
      (inBox ? inside : outside)++;
      lo = glm::min(lo, glm::ivec2(x, y));
      hi = glm::max(hi, glm::ivec2(x, y));
    }
  EXPECT_GT(inside, 300);
  EXPECT_EQ(outside, 0);
  EXPECT_NEAR((lo.x + hi.x) / 2.0, 210.0, 12.0);
  EXPECT_NEAR((lo.y + hi.y) / 2.0, 1120.0, 12.0);
  EXPECT_GT(hi.y - lo.y, 30);  // about the height of 60-pixel capitals
}

INSTANTIATE_TEST_SUITE_P(Profiles, RenderGlScene, ::testing::Values(GlProfile::Core33, GlProfile::Es30),
                         [](const auto& info) { return info.param == GlProfile::Es30 ? "Es30" : "Core33"; });

TEST(RenderGl, ResizedWindowDrawsAtTheNewSizeAndKeepsTheMapping) {
  engine::Runtime rt;
  engine::SdlVideo video = rendertest::OpenTestVideo(rt);
  RENDER_TEST_REQUIRE_GL(video);
  rendertest::TestScene s = rendertest::BuildTestScene(rt);
  SDL_SetWindowSize(video.window->Handle(), 360, 640);
  SDL_PumpEvents();
  video.window->UpdateScreen(rt.Screen());
  ASSERT_EQ(rt.Screen().width, 360);
  ASSERT_EQ(rt.Screen().height, 640);
  rt.StepFrame(1.0f / 60.0f);
  Image frame;
  ASSERT_TRUE(engine::CaptureFrame(rt, frame));
  EXPECT_EQ(frame.width, 360);
  EXPECT_EQ(frame.height, 640);
  const glm::vec3 red = s.camera->WorldToScreenPoint({1.5f, 1.5f, 0});
  EXPECT_TRUE(Near(frame, int(red.x), int(red.y), {255, 0, 0}));
}

TEST(RenderGl, DepthTextureIsKeptOnlyWhenACameraAsksForIt) {
  engine::Runtime rt;
  engine::SdlVideo video = rendertest::OpenTestVideo(rt);
  RENDER_TEST_REQUIRE_GL(video);
  rendertest::TestScene s = rendertest::BuildTestScene(rt);
  rt.StepFrame(1.0f / 60.0f);
  EXPECT_EQ(video.backend->DepthTexture(), 0u);
  s.camera->depthTextureMode = engine::DepthTextureMode::Depth;
  rt.StepFrame(1.0f / 60.0f);
  EXPECT_NE(video.backend->DepthTexture(), 0u);
}

}  // namespace

namespace {

TEST(RenderGl, BrokenMeshesAndTexturesAreSkippedWithAWarningAndTheRestIsDrawn) {
  engine::Runtime rt;
  engine::SdlVideo video = rendertest::OpenTestVideo(rt);
  RENDER_TEST_REQUIRE_GL(video);
  rendertest::TestScene s = rendertest::BuildTestScene(rt);

  auto broken = std::make_shared<engine::Mesh>(*rendertest::QuadMesh());
  broken->indices = {0, 1, 99, 0, 2, 3};  // one triangle points past the vertices
  s.red->GetComponent<engine::MeshFilter>()->SetSharedMesh(broken);
  auto truncated = std::make_shared<engine::Texture>(*rendertest::QuadrantTexture());
  truncated->rgba.resize(3);  // claims 2 x 2, holds less than one texel
  s.quadrants->sprite = rendertest::WholeSprite(truncated);
  engine::log::Clear();
  rt.StepFrame(1.0f / 60.0f);

  Image frame;
  ASSERT_TRUE(engine::CaptureFrame(rt, frame));
  EXPECT_GE(engine::log::CountAtLeast(spdlog::level::warn), 1u);
  // The intact triangle of the quad (lower right half) is drawn, the broken one (upper left) is not.
  const glm::vec3 lowerRight = s.camera->WorldToScreenPoint({2.2f, 0.8f, 0});
  const glm::vec3 upperLeft = s.camera->WorldToScreenPoint({0.8f, 2.2f, 0});
  EXPECT_TRUE(Near(frame, int(lowerRight.x), int(lowerRight.y), {255, 0, 0}));
  EXPECT_TRUE(Near(frame, int(upperLeft.x), int(upperLeft.y), {0, 0, 0}));
  // The unusable texture draws as plain (white) colour instead of reading past its pixels.
  EXPECT_TRUE(Near(frame, 550, 1210, {255, 255, 255}));
}

}  // namespace

namespace {

// A double-sided lit mesh drawn right after a mirrored one (same mesh, so the same run of the sort) must
// still take the face turned to the camera as its front, and so light exactly like its single-sided twin.
TEST(RenderGl, DoubleSidedLitMeshKeepsItsFrontAfterAMirroredDraw) {
  engine::Runtime rt;
  engine::SdlVideo video = rendertest::OpenTestVideo(rt);
  RENDER_TEST_REQUIRE_GL(video);
  rendertest::TestScene s = rendertest::BuildTestScene(rt);
  for (engine::SceneObject* o : {s.red, s.backFace}) o->SetActive(false);
  s.sprite->SetActive(false);
  s.particles->Owner().SetActive(false);
  s.litA->Owner().GetTransform().SetLocalScale({-1, 1, 1});  // mirrored, single-sided
  s.litB->GetMaterial().doubleSided = true;
  rt.StepFrame(1.0f / 60.0f);

  Image frame;
  ASSERT_TRUE(engine::CaptureFrame(rt, frame));
  const glm::vec3 mirrored = s.camera->WorldToScreenPoint({-1.5f, -1.5f, 0});
  const glm::vec3 doubleSided = s.camera->WorldToScreenPoint({1.5f, -1.5f, 0});
  const Rgb single = PixelOf(frame, int(mirrored.x), int(mirrored.y));
  EXPECT_GT(single.g, 150);  // lit from the front
  EXPECT_TRUE(Near(frame, int(doubleSided.x), int(doubleSided.y), single, 2));
}

}  // namespace

namespace {

// The gradient fills what the opaque things leave, behind them, and transparent things blend over it.
TEST(RenderGl, GradientBackgroundStaysBehindOpaqueAndUnderTransparentThings) {
  engine::Runtime rt;
  engine::SdlVideo video = rendertest::OpenTestVideo(rt);
  RENDER_TEST_REQUIRE_GL(video);
  rendertest::TestScene s = rendertest::BuildTestScene(rt);
  s.particles->Owner().SetActive(false);
  s.camera->clearFlags = engine::CameraClearFlags::Gradient;
  s.camera->backgroundColor = {0, 0, 1, 1};        // top
  s.camera->backgroundBottomColor = {0, 1, 0, 1};  // bottom
  rt.StepFrame(1.0f / 60.0f);

  Image frame;
  ASSERT_TRUE(engine::CaptureFrame(rt, frame));
  EXPECT_TRUE(Near(frame, 360, 1279, {0, 0, 255}));
  EXPECT_TRUE(Near(frame, 360, 0, {0, 255, 0}));
  const glm::vec3 red = s.camera->WorldToScreenPoint({1.5f, 1.5f, 0});
  EXPECT_TRUE(Near(frame, int(red.x), int(red.y), {255, 0, 0}));
  // Half-transparent yellow over the gradient near its bottom: half of each.
  const glm::vec3 sprite = s.camera->WorldToScreenPoint({0, -4, 0});
  const Rgb over = PixelOf(frame, int(sprite.x), int(sprite.y));
  EXPECT_NEAR(over.r, 128, 12);
  EXPECT_GT(over.g, 220);
}

}  // namespace
