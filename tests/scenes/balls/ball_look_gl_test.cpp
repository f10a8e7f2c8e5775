// Every ball level as it is drawn, in front of every colour a slab can take (the blue-to-pink gradient's
// ends and middle, the golden slab's two ends, the damage slab, the neutral slab): each ball must stand out
// from the slab behind it, carry its number, and be drawn bigger than the level below. One picture per slab
// colour is kept in the build folder (screenshots/ball-look-*.png).
#include "support/render_gl_support.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/Screenshot.h"
#include "scenes/assets/BallModels.h"
#include "scenes/assets/Palette.h"
#include "scenes/assets/PropMeshes.h"
#include "scenes/balls/BallScene.h"
#include "view/BallNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

namespace {

using namespace engine;

glm::vec3 Lab(glm::vec3 rgb) {
  auto lin = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
  const glm::vec3 l{lin(rgb.x), lin(rgb.y), lin(rgb.z)};
  const float x = (0.4124f * l.x + 0.3576f * l.y + 0.1805f * l.z) / 0.95047f;
  const float y = 0.2126f * l.x + 0.7152f * l.y + 0.0722f * l.z;
  const float z = (0.0193f * l.x + 0.1192f * l.y + 0.9505f * l.z) / 1.08883f;
  auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}
float DeltaE(glm::vec3 a, glm::vec3 b) { return glm::length(Lab(a) - Lab(b)); }
glm::vec3 Pixel(const Image& image, int x, int y) {
  const uint32_t p = image.PixelAt(x, y);
  return glm::vec3(float(p >> 24), float((p >> 16) & 0xff), float((p >> 8) & 0xff)) / 255.0f;
}

struct SlabColour {
  const char* name;
  glm::vec4 colour;
};

TEST(BallLook, EveryLevelStandsOutOnEverySlabColourCarriesItsNumberAndGrows) {
  Runtime rt;
  SdlVideo video = rendertest::OpenTestVideo(rt, GlProfile::Core33, 720, 1280, 1);
  RENDER_TEST_REQUIRE_GL(video);
  const int w = rt.Screen().width, h = rt.Screen().height;
  const Gradient& slabs = *assets::SlabColorGradient();
  const Gradient& golden = *assets::CurrencySlabColorGradient();
  const SlabColour backdrops[] = {
      {"fresh", slabs.Evaluate(0)},   {"half", slabs.Evaluate(0.5f)},  {"worn", slabs.Evaluate(1)},
      {"golden", golden.Evaluate(0)}, {"golden-worn", golden.Evaluate(1)},
      {"damage", {1, 0, 0, 1}},       {"neutral", {100 / 255.0f, 100 / 255.0f, 100 / 255.0f, 1}}};

  SceneObject* camObject = rt.CreateObject("Main Camera");
  camObject->SetTag(Camera::kMainCameraTag);
  auto* camera = camObject->AddComponent<Camera>();
  camera->fieldOfView = 40;
  camObject->GetTransform().SetPosition({0, 0, -20});
  rt.CreateObject("Sun")->AddComponent<Light>()->GetTransform().SetEulerAngles({50, -30, 0});
  // The slab, lit as slabs are, filling the view behind the balls.
  SceneObject* wall = rt.CreateObject("Slab");
  wall->AddComponent<MeshFilter>(assets::QuadMesh());
  auto* wallRenderer = wall->AddComponent<MeshRenderer>(Material::Create("Slab"));
  wall->GetTransform().SetPosition({0, 0, 2});
  wall->GetTransform().SetLocalScale({20, 20, 1});

  const int levels = assets::BallModelCount();
  const int columns = 4;
  const float spacing = 1.6f;
  std::vector<SceneObject*> balls;
  for (int level = 1; level <= levels; ++level) {
    assets::BallModelPtr model = assets::BallModelForLevel(level);
    SceneObject* ball = rt.CreateObject(model->name);
    ball->SetActive(false);
    auto* filter = ball->AddComponent<MeshFilter>(model->mesh);
    ball->AddComponent<MeshRenderer>(Material::Create(model->name, model->color));
    scenes::AddBallNumber(rt, ball, filter);
    ball->GetComponent<BallNumber>()->fixedLevel = level;
    const int i = level - 1;
    ball->GetTransform().SetPosition(
        {(float(i % columns) - 1.5f) * spacing, (1.5f - float(i / columns)) * spacing * 1.25f, 0});
    ball->GetTransform().SetLocalScale(glm::vec3(1.3f));
    ball->SetActive(true);
    balls.push_back(ball);
  }

  const std::filesystem::path folder = MT_SCREENSHOT_DIR;
  std::filesystem::create_directories(folder);
  std::vector<float> widths(levels, 1e9f);
  auto showNumbers = [&](bool on) {
    for (SceneObject* ball : balls) {
      ball->GetComponent<BallNumber>()->SetEnabled(on);
      ball->GetComponent<BallNumber>()->label->SetEnabled(on);
    }
  };
  auto capture = [&](const std::string& name) {
    rt.RunFrames(2, 1.0f / 60);
    Image image;
    EXPECT_TRUE(CaptureFrame(rt, image));
    if (!name.empty()) {
      EXPECT_TRUE(WritePng((folder / ("ball-look-" + name + ".png")).string(), image));
    }
    return image;
  };
  for (const SlabColour& slab : backdrops) {
    SCOPED_TRACE(slab.name);
    wallRenderer->GetMaterial().color = slab.colour;
    showNumbers(false);
    // Sideways too: the sizes are read from the two ways the game's cameras see a ball.
    for (SceneObject* ball : balls) ball->GetTransform().SetEulerAngles({0, 90, 0});
    const Image side = capture("");
    for (SceneObject* ball : balls) ball->GetTransform().SetEulerAngles({0, 0, 0});
    const Image bare = capture("");
    showNumbers(true);
    const Image numbered = capture(slab.name);
    const glm::vec3 behind = Pixel(bare, 4, 4);  // the corner shows only the slab
    const int half = w / 8 - 4;
    for (int level = 1; level <= levels; ++level) {
      SCOPED_TRACE("level " + std::to_string(level));
      const glm::vec3 s = camera->WorldToScreenPoint(balls[level - 1]->GetTransform().Position());
      const int cx = int(s.x), cy = int(s.y);
      // The ball: every pixel of its cell that is not the slab; its width grows with the level.
      int area = 0;
      for (const Image* view : {&bare, &side})
        for (int y = std::max(0, cy - half); y < std::min(h, cy + half); ++y)
          for (int x = std::max(0, cx - half); x < std::min(w, cx + half); ++x)
            area += glm::length(Pixel(*view, x, y) - behind) > 0.04f;
      area /= 2;
      ASSERT_GT(area, 400) << "ball not drawn";
      // Size as the eye takes it: the width of a disc of the same area.
      widths[level - 1] = std::min(widths[level - 1], 2.0f * std::sqrt(float(area) / 3.14159f));
      // Its body (the inner half, solid on every shape) against the slab.
      const int r = int(widths[level - 1]) / 4;
      glm::vec3 body{0};
      int count = 0, white = 0, changed = 0;
      for (int y = cy - r; y <= cy + r; ++y)
        for (int x = cx - r; x <= cx + r; ++x) {
          if ((x - cx) * (x - cx) + (y - cy) * (y - cy) > r * r) continue;
          body += Pixel(bare, x, y);
          ++count;
          const glm::vec3 n = Pixel(numbered, x, y);
          white += n.x > 0.93f && n.y > 0.93f && n.z > 0.93f;
          changed += glm::length(n - Pixel(bare, x, y)) > 0.3f;
        }
      body /= float(std::max(count, 1));
      EXPECT_GT(DeltaE(body, behind), 25.0f) << "ball colour too close to the slab's";
      // The number: white strokes with their dark rim over a good share of the middle.
      EXPECT_GT(white, count / 12) << "no number on the ball";
      EXPECT_GT(changed, count / 8) << "the number does not stand out from the ball";
    }
  }
  for (int level = 2; level <= levels; ++level)
    EXPECT_GT(widths[level - 1], widths[level - 2]) << "level " << level << " no wider than level " << level - 1;
  EXPECT_GT(widths[levels - 1], widths[0] * 1.3f);
}

}  // namespace
