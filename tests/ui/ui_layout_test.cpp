#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIText.h"
#include "ui_test_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using uitest::MakeCanvas;
using uitest::MakeRect;

namespace {

void ExpectRectNear(const UIRect& actual, const UIRect& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
  EXPECT_NEAR(actual.h, expected.h, tolerance);
}

struct LayoutCase {
  const char* name;
  int screenW, screenH;
  float match;
  bool insideMarginParent;  // under a full-stretch parent inset by 50 units on every side
  glm::vec2 anchorMin, anchorMax, pivot, position, size;
  UIRect expectedPixels;
};

const LayoutCase kCases[] = {
    {"centred, canvas scaled 2x", 1440, 2560, 0, false, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100},
     {620, 1180, 200, 200}},
    {"bottom-left corner, scale 1.5", 1080, 1920, 0, false, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50},
     {15, 30, 150, 75}},
    {"top-right corner, taller screen, match width", 720, 1600, 0, false, {1, 1}, {1, 1}, {1, 1}, {-10, -10},
     {50, 50}, {660, 1540, 50, 50}},
    {"top-right corner, taller screen, match height", 720, 1600, 1, false, {1, 1}, {1, 1}, {1, 1}, {-10, -10},
     {50, 50}, {645, 1525, 62.5f, 62.5f}},
    {"stretched along the bottom with margins", 1440, 2560, 0, false, {0, 0}, {1, 0}, {0.5f, 0}, {0, 30},
     {-40, 100}, {40, 60, 1360, 200}},
    {"full stretch fills the screen at any blend", 1080, 1280, 0.5f, false, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0},
     {0, 0}, {0, 0, 1080, 1280}},
    {"bottom-right inside an inset parent", 720, 1280, 0, true, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {20, 20},
     {650, 50, 20, 20}},
    {"size below zero collapses to nothing", 720, 1280, 0, false, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
     {-10, 40}, {360, 620, 0, 40}},
};

class AnchoredLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AnchoredLayout, LandsOnTheExpectedPixels) {
  const LayoutCase& c = GetParam();
  Runtime rt;
  rt.Screen().width = c.screenW;
  rt.Screen().height = c.screenH;
  SceneObject* canvas = MakeCanvas(rt, {720, 1280}, c.match);
  SceneObject* parent = canvas;
  if (c.insideMarginParent) parent = &MakeRect(rt, canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100})->Owner();
  RectTransform* r = MakeRect(rt, parent, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);

  const auto layout = LayoutCanvas(*canvas->GetComponent<Canvas>(), rt.Screen());
  ExpectRectNear(r->ScreenRect(), c.expectedPixels);
  ASSERT_FALSE(layout.empty());
  EXPECT_EQ(layout.back().rect, r);
  ExpectRectNear(layout.back().screen.Bounds(), c.expectedPixels);
  // The anchored position survives the pass unchanged.
  EXPECT_NEAR(r->AnchoredPosition().x, c.position.x, 1e-4f);
  EXPECT_NEAR(r->AnchoredPosition().y, c.position.y, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchoredLayout, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(UiLayout, ScaleFactorBlendsInLogSpaceAndIgnoresUnusableSizes) {
  EXPECT_FLOAT_EQ(CanvasScaleFactor({1440, 2560}, {720, 1280}, 0), 2.0f);
  EXPECT_FLOAT_EQ(CanvasScaleFactor({1440, 1280}, {720, 1280}, 0.5f), std::sqrt(2.0f));
  EXPECT_FLOAT_EQ(CanvasScaleFactor({1440, 1280}, {720, 1280}, 7.0f), 1.0f);  // match clamped to height
  EXPECT_FLOAT_EQ(CanvasScaleFactor({0, 1280}, {720, 1280}, 0), 1.0f);
  EXPECT_FLOAT_EQ(CanvasScaleFactor({720, 1280}, {0, 1280}, 0), 1.0f);
  EXPECT_FLOAT_EQ(CanvasScaleFactor({720, 1280}, {720, 1280}, NAN), 1.0f);
}

// Landscape windows show the UI at a phone's share of their height instead of blowing it up by width.
TEST(UiLayout, WiderThanTheReferenceTheMatchBlendsTowardsHeight) {
  struct Case {
    glm::vec2 screen;
    float match, expected;
  };
  const Case cases[] = {
      {{720, 1280}, 0, 0},          // the reference shape keeps its match
      {{400, 1280}, 0.3f, 0.3f},    // so does a narrower one
      {{1080, 1280}, 0, 0.7047f},   // 1 - log(1080 / 1280) / log(720 / 1280): most of the way at 0.84
      {{1280, 1280}, 0, 1},         // square and beyond: by height
      {{1280, 720}, 0.5f, 1},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(WideScreenMatch(c.screen, {720, 1280}, c.match), c.expected, 1e-3f) << c.screen.x << "x" << c.screen.y;
  EXPECT_FLOAT_EQ(WideScreenMatch({1280, 720}, {1280, 720}, 0.2f), 0.2f);  // a landscape reference

  // The canvas applies it unless told not to: 1280 x 720 scales by height, 0.5625, not by width, 1.78.
  Runtime rt;
  rt.Screen().width = 1280;
  rt.Screen().height = 720;
  Canvas* canvas = MakeCanvas(rt)->GetComponent<Canvas>();
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(rt.Screen()), 0.5625f);
  canvas->matchHeightWhenWide = false;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(rt.Screen()), 1280.0f / 720.0f);
}

TEST(UiLayout, DrawOrderIsDepthFirstInChildOrderAndSkipsInactiveAndPlainObjects) {
  Runtime rt;
  SceneObject* canvas = MakeCanvas(rt);
  RectTransform* a = MakeRect(rt, canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, "a");
  RectTransform* a1 = MakeRect(rt, &a->Owner(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}, "a1");
  RectTransform* b = MakeRect(rt, canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}, "b");
  RectTransform* hidden = MakeRect(rt, canvas, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}, "hidden");
  hidden->Owner().SetActive(false);
  SceneObject* plain = rt.CreateObject("plain", canvas);  // no RectTransform: not UI, nor its children
  MakeRect(rt, plain, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10}, "under plain");
  b->Owner().GetTransform().SetSiblingIndex(0);  // b now drawn first

  const auto layout = LayoutCanvas(*canvas->GetComponent<Canvas>(), rt.Screen());
  ASSERT_EQ(layout.size(), 3u);
  EXPECT_EQ(layout[0].rect, b);
  EXPECT_EQ(layout[1].rect, a);
  EXPECT_EQ(layout[2].rect, a1);
  EXPECT_EQ(layout[2].depth, 1);
}

TEST(UiLayout, CanvasesDrawBySortingOrder) {
  Runtime rt;
  SceneObject* top = MakeCanvas(rt);
  top->GetComponent<Canvas>()->sortingOrder = 5;
  SceneObject* bottom = MakeCanvas(rt);
  const auto canvases = Canvas::ActiveCanvases();
  ASSERT_EQ(canvases.size(), 2u);
  EXPECT_EQ(canvases[0], bottom->GetComponent<Canvas>());
  EXPECT_EQ(canvases[1], top->GetComponent<Canvas>());
  bottom->SetActive(false);
  EXPECT_EQ(Canvas::ActiveCanvases().size(), 1u);
}

TEST(UiLayout, WorldPositionsUnderACanvasArePixels) {
  Runtime rt;
  rt.Screen().width = 1440;
  rt.Screen().height = 2560;
  SceneObject* canvas = MakeCanvas(rt);
  RectTransform* r = MakeRect(rt, canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {50, 50});
  LayoutAllCanvases(rt.Screen());
  const glm::vec3 world = r->GetTransform().Position();
  EXPECT_NEAR(world.x, 200, 1e-3f);
  EXPECT_NEAR(world.y, 400, 1e-3f);
}

TEST(UiLayout, TransformScaleAndRotationShapeTheScreenQuad) {
  Runtime rt;
  SceneObject* canvas = MakeCanvas(rt);
  RectTransform* r = MakeRect(rt, canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50});
  r->GetTransform().SetLocalScale({1.1f, 1.1f, 1});  // a pulse grows around the pivot
  LayoutAllCanvases(rt.Screen());
  ExpectRectNear(r->ScreenRect(), {305, 612.5f, 110, 55});

  r->GetTransform().SetLocalScale({1, 1, 1});
  r->GetTransform().SetLocalEulerAngles({0, 0, 90});
  const UIQuad q = r->ScreenQuad();
  ExpectRectNear(q.Bounds(), {335, 590, 50, 100});
  EXPECT_TRUE(q.Contains({360, 635}));   // inside the turned rectangle
  EXPECT_FALSE(q.Contains({400, 640}));  // inside the unturned one only
}

TEST(UiLayout, PositionWrittenThroughTheTransformBecomesTheAnchoredPosition) {
  Runtime rt;
  SceneObject* canvas = MakeCanvas(rt);
  RectTransform* r = MakeRect(rt, canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 100}, {50, 50});
  LayoutAllCanvases(rt.Screen());

  r->GetTransform().SetPosition({300, 500, 0});  // what a position tween does
  EXPECT_NEAR(r->AnchoredPosition().x, 300, 1e-3f);
  EXPECT_NEAR(r->AnchoredPosition().y, 500, 1e-3f);
  LayoutAllCanvases(rt.Screen());
  EXPECT_NEAR(r->GetTransform().Position().x, 300, 1e-3f);  // the pass keeps it there
  EXPECT_NEAR(r->AnchoredPosition().y, 500, 1e-3f);

  r->SetAnchoredPosition({10, 20});  // the later write wins again
  EXPECT_NEAR(r->GetTransform().Position().x, 10, 1e-3f);
  LayoutAllCanvases(rt.Screen());
  EXPECT_NEAR(r->GetTransform().Position().y, 20, 1e-3f);
}

TEST(UiLayout, ReparentedElementTakesItsAnchoredPositionFromTheNewParent) {
  Runtime rt;
  SceneObject* canvas = MakeCanvas(rt);
  RectTransform* button = MakeRect(rt, canvas, {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, 150}, {200, 100}, "button");
  RectTransform* hand = MakeRect(rt, canvas, {0, 1}, {0, 1}, {0.5f, 0.5f}, {100, -100}, {80, 80}, "hand");
  LayoutAllCanvases(rt.Screen());

  // Moved keeping its world position: the anchored position now reads against the button.
  hand->Owner().SetParent(&button->Owner(), true);
  EXPECT_NEAR(hand->GetTransform().Position().x, 100, 1e-3f);
  LayoutAllCanvases(rt.Screen());
  EXPECT_NEAR(hand->GetTransform().Position().x, 100, 1e-3f);
  EXPECT_NEAR(hand->GetTransform().Position().y, 1180, 1e-3f);

  // Reparented, then placed before any pass has seen the new parent (as the tutorial does with its hand).
  RectTransform* hand2 = MakeRect(rt, canvas, {0, 1}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {80, 80}, "hand2");
  LayoutAllCanvases(rt.Screen());
  hand2->Owner().SetParent(&button->Owner(), true);
  hand2->SetAnchoredPosition({296, -100});
  LayoutAllCanvases(rt.Screen());
  // Button pivot at (360, 150); the hand's anchor is the button's top-left corner (-100, +50 from it).
  EXPECT_NEAR(hand2->GetTransform().Position().x, 556, 1e-3f);
  EXPECT_NEAR(hand2->GetTransform().Position().y, 100, 1e-3f);
  EXPECT_NEAR(hand2->AnchoredPosition().x, 296, 1e-3f);
}

TEST(UiLayout, FillAndFontSizesAreClampedToSaneValues) {
  Runtime rt;
  SceneObject* o = rt.CreateObject("img");
  auto* image = o->AddComponent<UIImage>();
  EXPECT_FLOAT_EQ(image->VisibleFraction(), 1.0f);  // not a filled image
  image->filled = true;
  for (auto [fill, expected] : {std::pair{0.25f, 0.25f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}}) {
    image->fillAmount = fill;
    EXPECT_FLOAT_EQ(image->VisibleFraction(), expected) << fill;
  }
  auto* text = o->AddComponent<UIText>();
  text->fontSize = 36;
  EXPECT_EQ(text->PixelFontSize(1.5f), 54);
  text->fontSize = NAN;
  EXPECT_EQ(text->PixelFontSize(1.0f), 1);
  text->fontSize = 1e30f;
  EXPECT_EQ(text->PixelFontSize(1.0f), 1024);
}

}  // namespace

#include "platform/ui/LandscapePlacement.h"

namespace {

// A label moves beside the play field in a landscape window and comes back, tweaks and all, in portrait.
TEST(UiLayout, LandscapePlacementSwapsOnlyWhenTheOrientationChanges) {
  Runtime rt;
  SceneObject* canvas = MakeCanvas(rt);
  RectTransform* r = MakeRect(rt, canvas, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -60}, {400, 120});
  auto* wide = r->Owner().AddComponent<LandscapePlacement>();
  wide->anchorMin = wide->anchorMax = {0.2f, 0.8f};
  wide->sizeDelta = {700, 100};
  rt.StepFrame(1.0f / 60);
  EXPECT_FALSE(wide->InLandscape());
  EXPECT_EQ(r->anchorMin, glm::vec2(0.5f, 1));

  rt.Screen().width = 1280;
  rt.Screen().height = 720;
  rt.StepFrame(1.0f / 60);
  EXPECT_TRUE(wide->InLandscape());
  EXPECT_EQ(r->anchorMax, glm::vec2(0.2f, 0.8f));
  EXPECT_EQ(r->sizeDelta, glm::vec2(700, 100));
  EXPECT_EQ(r->AnchoredPosition(), glm::vec2(0));
  r->SetAnchoredPosition({5, 5});  // a tween nudging it: left alone while the orientation holds
  rt.StepFrame(1.0f / 60);
  EXPECT_EQ(r->AnchoredPosition(), glm::vec2(5, 5));

  rt.Screen().width = 720;
  rt.Screen().height = 1280;
  rt.StepFrame(1.0f / 60);
  EXPECT_EQ(r->anchorMin, glm::vec2(0.5f, 1));
  EXPECT_EQ(r->sizeDelta, glm::vec2(400, 120));
  EXPECT_EQ(r->AnchoredPosition(), glm::vec2(0, -60));

  // Disabled in landscape: the portrait placement comes back.
  rt.Screen().width = 1280;
  rt.Screen().height = 720;
  rt.StepFrame(1.0f / 60);
  wide->SetEnabled(false);
  EXPECT_EQ(r->anchorMin, glm::vec2(0.5f, 1));
}

}  // namespace
