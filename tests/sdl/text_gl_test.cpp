// Labels drawn by GL over a light background: they turn with their element and keep a dark rim, so
// white text reads over pale slabs.
#include "support/render_gl_support.h"
#include "support/render_test_scene.h"

#include "platform/core/Transform.h"
#include "platform/sdl/Screenshot.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace engine;

const glm::ivec3 kPink{255, 178, 217};

glm::ivec3 Rgb(uint32_t p) { return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255)}; }

// WCAG relative luminance of an 8-bit sRGB colour.
float Luminance(glm::ivec3 c) {
  auto lin = [](int v) {
    const float s = float(v) / 255.0f;
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * lin(c.x) + 0.7152f * lin(c.y) + 0.0722f * lin(c.z);
}
float Contrast(glm::ivec3 a, glm::ivec3 b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

struct Ink {
  glm::ivec2 min{1 << 20}, max{-1};
  int white = 0;        // glyph pixels
  int darkRim = 0;      // pixels that stand out from white by 4.5:1 or more
  int Width() const { return max.x - min.x + 1; }
  int Height() const { return max.y - min.y + 1; }
};

// Everything drawn over the pink background.
Ink FindInk(const Image& frame) {
  Ink ink;
  for (int y = 0; y < frame.height; ++y)
    for (int x = 0; x < frame.width; ++x) {
      const glm::ivec3 c = Rgb(frame.PixelAt(x, y));
      if (glm::all(glm::lessThanEqual(glm::abs(c - kPink), glm::ivec3(12)))) continue;
      ink.min = glm::min(ink.min, glm::ivec2(x, y));
      ink.max = glm::max(ink.max, glm::ivec2(x, y));
      ink.white += glm::all(glm::greaterThanEqual(c, glm::ivec3(235)));
      ink.darkRim += Contrast(c, {255, 255, 255}) >= 4.5f;
    }
  return ink;
}

struct TextGl : ::testing::Test {
  void SetUp() override {
    video = rendertest::OpenTestVideo(rt);
    if (!video) GTEST_SKIP() << "no OpenGL context: " << video.error;
    SceneObject* canvas = rt.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    RectTransform* back = rendertest::AddRect(rt, canvas, "back", {0.5f, 0.5f}, {0, 0}, {720, 1280});
    back->Owner().AddComponent<UIImage>()->color = glm::vec4(glm::vec3(kPink) / 255.0f, 1.0f);
    labelRect = rendertest::AddRect(rt, canvas, "label", {0.5f, 0.5f}, {0, 0}, {500, 120});
    label = labelRect->Owner().AddComponent<UIText>();
    label->text = "Merge Tower";
    label->fontSize = 64;
    label->color = {1, 1, 1, 1};
  }
  Ink Draw() {
    rt.StepFrame(1.0f / 60.0f);
    Image frame;
    EXPECT_TRUE(CaptureFrame(rt, frame));
    return FindInk(frame);
  }

  Runtime rt;
  SdlVideo video;
  RectTransform* labelRect = nullptr;
  UIText* label = nullptr;
};

TEST_F(TextGl, ALabelTurnsWithItsElement) {
  const Ink upright = Draw();
  ASSERT_GT(upright.white, 200);
  EXPECT_GT(upright.Width(), upright.Height() * 3);

  labelRect->GetTransform().SetLocalEulerAngles({0, 0, 90});
  const Ink turned = Draw();
  EXPECT_GT(turned.Height(), turned.Width() * 3);
  EXPECT_NEAR(turned.Height(), upright.Width(), 4);
  EXPECT_NEAR((turned.min.y + turned.max.y) * 0.5f, 640.0f, 4.0f);  // still round the element's pivot

  labelRect->GetTransform().SetLocalEulerAngles({0, 0, 0});
  labelRect->GetTransform().SetLocalScale({0.5f, 0.5f, 1});  // scaled with it too
  const Ink half = Draw();
  EXPECT_NEAR(half.Width(), upright.Width() / 2, 6);
}

TEST_F(TextGl, WhiteTextOverAPaleBackgroundHasADarkRim) {
  const Ink rimmed = Draw();
  ASSERT_GT(rimmed.white, 200);
  EXPECT_GT(rimmed.darkRim, rimmed.white / 2);  // white against pink alone is below 2:1

  label->outlineWidth = 0;  // a label may do without
  label->dropShadow = false;
  const Ink plain = Draw();
  EXPECT_EQ(plain.darkRim, 0);
  EXPECT_LT(plain.Width(), rimmed.Width());
}

}  // namespace
