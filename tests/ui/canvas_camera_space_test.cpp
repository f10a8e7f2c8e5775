// Canvases standing in front of a camera: the same layout and hit tests as an overlay on the same screen,
// the 3D world below their elements landing on those elements' pixels, following the camera, and the
// 3D things below them drawn by their camera after their UI.
#include "support/canvas_test_helpers.h"
#include "ui_test_helpers.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderServer.h"
#include "platform/ui/PlayArea.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIHitTest.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIText.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using canvastest::AddCube;
using canvastest::MakeCamera;
using canvastest::PutInFrontOf;
using uitest::MakeCanvas;
using uitest::MakeRect;

namespace {

void ExpectNear2(const glm::vec2& actual, const glm::vec2& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

glm::vec2 ToScreen(const glm::mat4& m, const glm::vec3& local) { return glm::vec2(m * glm::vec4(local, 1)); }

// The canvas stands planeDistance in front of the camera, turned like it, where the screen's centre is
// seen (on the forward axis unless the picture is shifted).
void ExpectInFrontOf(const Canvas& canvas, const Camera& camera, float distance) {
  const Transform& eye = camera.GetTransform();
  const glm::vec3 expected =
      camera.ScreenToWorldPoint({float(camera.PixelWidth()) / 2, float(camera.PixelHeight()) / 2, distance});
  const glm::vec3 at = canvas.GetTransform().Position();
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], expected[i], 1e-3f * std::max(1.0f, distance));
  EXPECT_NEAR(std::fabs(glm::dot(canvas.GetTransform().Rotation(), eye.Rotation())), 1.0f, 1e-5f);
}

struct SpaceCase {
  const char* name;
  int width, height;
  float match;
  glm::vec3 cameraPosition, cameraEuler;
  float fieldOfView, planeDistance;
  glm::vec2 lensShift{0};
};

void PrintTo(const SpaceCase& c, std::ostream* os) { *os << c.name; }

const SpaceCase kCases[] = {
    {"reference screen, camera at the origin", 720, 1280, 0.0f, {0, 0, 0}, {0, 0, 0}, 60, 100},
    {"tall screen, blended match, camera turned and tilted", 1080, 2400, 0.5f, {5, 12, -30}, {20, 135, 10}, 40, 30},
    {"large screen, match height, camera rolled", 1440, 2560, 1.0f, {-3, 1, 7}, {-10, 250, 35}, 75, 12},
    {"picture shifted down and right, camera tilted", 720, 1280, 0.0f, {0, 2.4f, -4.3f}, {40, 0, 0}, 64, 5, {0.1f, -0.17f}},
};

// A HUD with every kind of placement: a stretched panel, a corner button with a turned, scaled badge
// inside, a label, a counter and a play area over the lower half.
struct Hud {
  Hud(Runtime& rt, const SpaceCase& c) {
    rt.Screen().width = c.width;
    rt.Screen().height = c.height;
    camera = MakeCamera(rt, c.cameraPosition, c.cameraEuler, c.fieldOfView);
    camera->lensShift = c.lensShift;
    canvasObject = MakeCanvas(rt, {720, 1280}, c.match);
    canvas = canvasObject->GetComponent<Canvas>();

    RectTransform* panel = MakeRect(rt, canvasObject, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}, "panel");
    panel->Owner().AddComponent<UIImage>();
    RectTransform* buttonRect = MakeRect(rt, &panel->Owner(), {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {200, 100}, "button");
    buttonRect->Owner().AddComponent<UIImage>()->raycastTarget = true;
    button = buttonRect->Owner().AddComponent<UIButton>();
    RectTransform* badge = MakeRect(rt, &buttonRect->Owner(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {10, 10}, {60, 60}, "badge");
    badge->GetTransform().SetLocalEulerAngles({0, 0, 30});
    badge->GetTransform().SetLocalScale({1.2f, 1.2f, 1});
    badge->Owner().AddComponent<UIImage>()->raycastTarget = true;
    RectTransform* label = MakeRect(rt, canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-150, 300}, {380, 100}, "label");
    label->Owner().AddComponent<UIText>()->text = "Level 7";
    counter = MakeRect(rt, canvasObject, {0, 1}, {0, 1}, {0.5f, 0.5f}, {150, -80}, {120, 60}, "counter");
    counter->Owner().AddComponent<UIImage>()->raycastTarget = true;
    RectTransform* fieldRect = MakeRect(rt, canvasObject, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, "field");
    field = fieldRect->Owner().AddComponent<PlayArea>();
    rects = {panel, buttonRect, badge, label, counter, fieldRect};
  }

  Camera* camera = nullptr;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  UIButton* button = nullptr;
  RectTransform* counter = nullptr;
  PlayArea* field = nullptr;
  std::vector<RectTransform*> rects;
};

// What the layout and the hit tests make of the screen.
struct Picture {
  std::vector<UIElementLayout> layout;
  std::vector<UIRect> screenRects;
  std::vector<UIHit> hits;
  std::vector<bool> covered;
};

Picture Take(Runtime& rt, const Hud& hud) {
  Picture p;
  p.layout = LayoutAllCanvases(rt.Screen());
  for (const RectTransform* r : hud.rects) p.screenRects.push_back(r->ScreenRect());
  for (int gy = 0; gy <= 40; ++gy)
    for (int gx = 0; gx <= 24; ++gx) {
      const glm::vec2 point(float(rt.Screen().width) * float(gx) / 24.0f, float(rt.Screen().height) * float(gy) / 40.0f);
      p.hits.push_back(HitTestUI(p.layout, point));
      p.covered.push_back(hud.field->Covers(point));
    }
  return p;
}

class CanvasSpaces : public ::testing::TestWithParam<SpaceCase> {};

TEST_P(CanvasSpaces, LayoutAndHitTestsMatchTheOverlayOnTheSameScreen) {
  const SpaceCase& c = GetParam();
  Runtime rt;
  rt.AddServer<RenderServer>(std::make_unique<RenderServer>());
  Hud hud(rt, c);
  const Picture overlay = Take(rt, hud);

  PutInFrontOf(*hud.canvas, hud.camera, c.planeDistance);
  const Picture inFront = Take(rt, hud);
  ExpectInFrontOf(*hud.canvas, *hud.camera, c.planeDistance);  // it really moved into the 3D world

  ASSERT_EQ(inFront.layout.size(), overlay.layout.size());
  for (std::size_t i = 0; i < overlay.layout.size(); ++i) {
    const UIElementLayout &a = overlay.layout[i], &b = inFront.layout[i];
    EXPECT_EQ(a.object, b.object);
    for (int k = 0; k < 4; ++k) ExpectNear2(b.screen.corners[k], a.screen.corners[k], 1e-3f, a.object->Name().c_str());
    EXPECT_NEAR(b.pixelsPerUnit, a.pixelsPerUnit, 1e-5f);
  }
  for (std::size_t i = 0; i < overlay.screenRects.size(); ++i) {
    ExpectNear2(inFront.screenRects[i].Min(), overlay.screenRects[i].Min(), 1e-3f, "screen rect");
    ExpectNear2(inFront.screenRects[i].Max(), overlay.screenRects[i].Max(), 1e-3f, "screen rect");
  }
  int buttonHits = 0, blocked = 0, covered = 0;
  for (std::size_t i = 0; i < overlay.hits.size(); ++i) {
    EXPECT_EQ(inFront.hits[i].button, overlay.hits[i].button) << i;
    EXPECT_EQ(inFront.hits[i].blocked, overlay.hits[i].blocked) << i;
    EXPECT_EQ(inFront.covered[i], overlay.covered[i]) << i;
    buttonHits += overlay.hits[i].button != nullptr;
    blocked += overlay.hits[i].blocked;
    covered += overlay.covered[i];
  }
  EXPECT_GT(buttonHits, 0);  // the grid does reach the button, the counter and the play area
  EXPECT_GT(blocked, buttonHits);
  EXPECT_GT(covered, 0);
}

TEST_P(CanvasSpaces, TheWorldBelowAnElementProjectsOntoItsPixels) {
  const SpaceCase& c = GetParam();
  Runtime rt;
  rt.AddServer<RenderServer>(std::make_unique<RenderServer>());
  Hud hud(rt, c);
  PutInFrontOf(*hud.canvas, hud.camera, c.planeDistance);
  SceneObject* coin = AddCube(rt, "coin", &hud.counter->Owner(), {1, 1, 0, 1});
  const auto layout = LayoutAllCanvases(rt.Screen());

  // Every element's corners, taken into the world by its transform, are where the camera sees them.
  for (const UIElementLayout& e : layout) {
    const UIRect& r = e.localRect;
    const glm::vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    for (int k = 0; k < 4; ++k) {
      const glm::vec3 seen = hud.camera->WorldToScreenPoint(e.object->GetTransform().TransformPoint({local[k], 0}));
      ExpectNear2(glm::vec2(seen), e.screen.corners[k], 0.05f, e.object->Name().c_str());
      EXPECT_NEAR(seen.z, c.planeDistance, 1e-3f * c.planeDistance);
    }
  }

  // A mesh below the counter sits on the counter's pivot, and where its landing point says.
  const UIElementLayout* counter = nullptr;
  for (const UIElementLayout& e : layout)
    if (e.rect == hud.counter) counter = &e;
  ASSERT_NE(counter, nullptr);
  const glm::vec3 onPivot = hud.camera->WorldToScreenPoint(coin->GetTransform().Position());
  EXPECT_TRUE(counter->screen.Contains(glm::vec2(onPivot)));
  ExpectNear2(glm::vec2(onPivot), counter->screen.Bounds().Center(), 0.05f, "coin on the counter");
  coin->GetTransform().SetLocalPosition({-93, 0, 0});
  const glm::vec3 landed = hud.camera->WorldToScreenPoint(coin->GetTransform().Position());
  ExpectNear2(glm::vec2(landed), ToScreen(counter->localToScreen, {-93, 0, 0}), 0.05f, "coin landing point");
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasSpaces, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(CanvasCameraSpace, PlaneDistanceStaysBetweenTheClipPlanes) {
  struct Case {
    float asked, expected;
  };
  const Case cases[] = {{100, 100}, {5000, 1000}, {0.01f, 0.3f}, {-5, 0.3f}, {NAN, 100}, {INFINITY, 100}};
  Runtime rt;
  rt.AddServer<RenderServer>(std::make_unique<RenderServer>());
  Camera* camera = MakeCamera(rt, {1, 2, 3}, {0, 90, 0});
  Canvas* canvas = MakeCanvas(rt)->GetComponent<Canvas>();
  for (const Case& c : cases) {
    PutInFrontOf(*canvas, camera, c.asked);
    EXPECT_FLOAT_EQ(canvas->EffectivePlaneDistance(*camera), c.expected) << c.asked;
    LayoutCanvas(*canvas, rt.Screen());
    ExpectInFrontOf(*canvas, *camera, c.expected);
  }
}

TEST(CanvasCameraSpace, WithoutAUsableCameraItIsAnOverlayAndSaysSoOnce) {
  Runtime rt;
  rt.AddServer<RenderServer>(std::make_unique<RenderServer>());
  Camera* camera = MakeCamera(rt, {0, 0, -10}, {0, 0, 0});
  Canvas* canvas = MakeCanvas(rt)->GetComponent<Canvas>();
  RectTransform* r = MakeRect(rt, &canvas->Owner(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {100, 200}, {50, 50});
  const auto overlayPixels = [&] {
    EXPECT_EQ(canvas->GetTransform().Position(), glm::vec3(360, 640, 0));
    EXPECT_NEAR(r->GetTransform().Position().x, 100, 1e-3f);  // world positions are pixels again
    EXPECT_NEAR(r->GetTransform().Position().y, 200, 1e-3f);
  };
  log::Clear();

  PutInFrontOf(*canvas, nullptr, 100);
  rt.RunFrames(3, 1.0f / 60);
  overlayPixels();
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 1u);

  canvas->worldCamera = camera;
  rt.StepFrame(1.0f / 60);
  ExpectInFrontOf(*canvas, *camera, 100);
  camera->SetEnabled(false);  // a disabled camera places nothing either
  rt.RunFrames(2, 1.0f / 60);
  overlayPixels();
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 2u);

  camera->SetEnabled(true);
  rt.StepFrame(1.0f / 60);
  rt.Destroy(&camera->Owner());
  rt.RunFrames(3, 1.0f / 60);
  overlayPixels();
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 3u);
  EXPECT_EQ(log::CountAtLeast(spdlog::level::err), 0u);
}

class FollowCamera : public Component {
  ENGINE_COMPONENT(FollowCamera)
 public:
  glm::vec3 step{0};
  void OnLateUpdate() override { GetTransform().Translate(step, Space::World); }
};

class CanvasProbe : public Component {
  ENGINE_COMPONENT(CanvasProbe)
 public:
  Ref<Canvas> canvas;
  glm::vec3 seen{0};
  void OnUpdate() override { seen = canvas->GetTransform().Position(); }
};

TEST(CanvasCameraSpace, FollowsTheCameraWhereverItIsRead) {
  Runtime rt;
  rt.AddServer<RenderServer>(std::make_unique<RenderServer>());
  Camera* camera = MakeCamera(rt, {0, 0, -10}, {10, 0, 0});
  auto* follow = camera->Owner().AddComponent<FollowCamera>();
  SceneObject* canvasObject = MakeCanvas(rt);
  Canvas* canvas = canvasObject->GetComponent<Canvas>();
  PutInFrontOf(*canvas, camera, 50);
  auto* probe = rt.CreateObject("probe")->AddComponent<CanvasProbe>();
  probe->canvas = canvas;

  // Moved after the updates (a camera follow): placed again before the frame is drawn.
  follow->step = {0, -3, 1};
  rt.StepFrame(1.0f / 60);
  ExpectInFrontOf(*canvas, *camera, 50);

  // Moved between frames: the updates of the next frame already read the new place.
  follow->step = glm::vec3(0);
  camera->GetTransform().SetPosition({4, -8, 2});
  camera->GetTransform().SetEulerAngles({0, 30, 0});
  rt.StepFrame(1.0f / 60);
  const glm::vec3 expected = camera->GetTransform().Position() + camera->GetTransform().Forward() * 50.0f;
  EXPECT_NEAR(glm::distance(probe->seen, expected), 0.0f, 1e-3f);

  // A hit test in the middle of a frame places it too.
  camera->GetTransform().SetPosition({-20, 5, 0});
  HitTestUI(glm::vec2(10, 10));
  ExpectInFrontOf(*canvas, *camera, 50);
}

// One frame of a scene with a 3D cube, a camera-space HUD between two overlays, a coin below the HUD's
// counter and a mesh wrongly placed below an overlay.
struct FrameScene {
  explicit FrameScene(Runtime& rt) : server(rt.AddServer<RenderServer>(std::make_unique<RenderServer>())) {
    camera = MakeCamera(rt, {0, 0, -10}, {0, 0, 0});
    world = AddCube(rt, "world cube", nullptr, {0, 1, 0, 1});

    SceneObject* below = MakeCanvas(rt);
    MakeRect(rt, below, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10})->Owner().AddComponent<UIImage>();
    hud = MakeCanvas(rt);
    hud->GetComponent<Canvas>()->sortingOrder = 1;
    PutInFrontOf(*hud->GetComponent<Canvas>(), camera, 100);
    RectTransform* counter = MakeRect(rt, hud, {0, 1}, {0, 1}, {0.5f, 0.5f}, {150, -80}, {120, 60}, "counter");
    counter->Owner().AddComponent<UIImage>();
    coin = AddCube(rt, "coin", &counter->Owner(), {1, 1, 0, 1});
    coin->GetTransform().SetLocalScale(glm::vec3(25));
    SceneObject* above = MakeCanvas(rt);
    above->GetComponent<Canvas>()->sortingOrder = 2;
    RectTransform* badge = MakeRect(rt, above, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {10, 10}, "badge");
    badge->Owner().AddComponent<UIImage>();
    stray = AddCube(rt, "stray", &badge->Owner(), {1, 0, 0, 1});
  }

  const render::MeshDraw* Find(const std::vector<render::MeshDraw>& draws, const SceneObject* o) const {
    for (const auto& d : draws)
      if (d.model == o->GetTransform().LocalToWorld()) return &d;
    return nullptr;
  }

  RenderServer& server;
  Camera* camera = nullptr;
  SceneObject* world = nullptr;
  SceneObject* hud = nullptr;
  SceneObject* coin = nullptr;
  SceneObject* stray = nullptr;
};

TEST(CanvasCameraSpace, ThreeDThingsBelowItAreDrawnByItsCameraRightAfterItsUi) {
  Runtime rt;
  FrameScene s(rt);
  log::Clear();
  rt.RunFrames(3, 1.0f / 60);

  const render::DrawList& frame = s.server.LastFrame();
  ASSERT_EQ(frame.passes.size(), 1u);
  EXPECT_NE(s.Find(frame.passes[0].opaque, s.world), nullptr);
  EXPECT_EQ(s.Find(frame.passes[0].opaque, s.coin), nullptr);  // the HUD's coin is not the scene's
  // An overlay's mesh stays in the scene, at its pixel coordinates: far outside the view.
  EXPECT_EQ(s.server.LastStats().meshesCulled, 1);

  ASSERT_EQ(frame.ui.size(), 3u);
  ASSERT_EQ(frame.canvasOverlays.size(), 1u);
  const render::CanvasOverlay& overlay = frame.canvasOverlays[0];
  EXPECT_EQ(overlay.afterUi, 2u);  // after the HUD's counter, before the canvas above it
  EXPECT_FALSE(overlay.pass.clearColor);
  EXPECT_EQ(overlay.pass.view, frame.passes[0].view);
  ASSERT_EQ(overlay.pass.opaque.size(), 1u);
  EXPECT_NE(s.Find(overlay.pass.opaque, s.coin), nullptr);
  EXPECT_EQ(s.server.LastStats().canvasOverlays, 1);
  EXPECT_EQ(s.server.LastStats().meshDraws, 2);

  // One warning for the mesh below the overlay, however many frames it stays there.
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 1u);
  bool named = false;
  for (const auto& entry : log::Recent()) named |= entry.text.find("stray") != std::string::npos;
  EXPECT_TRUE(named);

  // A coin on a layer its camera does not see is drawn by nobody.
  s.coin->SetLayer(Layers::Register("Hidden"));
  s.camera->cullingMask = Layers::Mask({"Default"});
  rt.StepFrame(1.0f / 60);
  EXPECT_TRUE(s.server.LastFrame().canvasOverlays.empty());
  EXPECT_EQ(s.Find(s.server.LastFrame().passes[0].opaque, s.coin), nullptr);
}

TEST(CanvasCameraSpace, ACoinHandedFromTheTowerToTheHudKeepsItsPlaceOnScreen) {
  Runtime rt;
  FrameScene s(rt);
  s.camera->GetTransform().SetPosition({0, 5, -20});
  s.camera->GetTransform().SetEulerAngles({10, 0, 0});
  SceneObject* slab = rt.CreateObject("golden slab");
  slab->GetTransform().SetPosition({3, -2, 8});
  slab->GetTransform().SetEulerAngles({0, 40, 0});
  SceneObject* counter = &s.coin->GetTransform().Parent()->Owner();
  rt.StepFrame(1.0f / 60);

  // Attached to the slab, then to the counter where it stands, and blown up as the flight starts.
  SceneObject* coin = AddCube(rt, "flying coin", slab, {1, 1, 0, 1});
  const auto onScreen = [&] { return s.camera->WorldToScreenPoint(coin->GetTransform().Position()); };
  const glm::vec3 atSlab = onScreen();
  coin->SetParent(counter, true);
  coin->GetTransform().SetLocalScale(glm::vec3(250));
  const auto expectAtSlab = [&](const char* when) {
    const glm::vec3 now = onScreen();
    ExpectNear2(glm::vec2(now), glm::vec2(atSlab), 0.05f, when);
    EXPECT_NEAR(now.z, atSlab.z, 1e-3f) << when;
  };
  expectAtSlab("re-attached");
  rt.StepFrame(1.0f / 60);
  expectAtSlab("after a frame");

  // From now on it rides with the HUD: the camera moving away does not move it on screen.
  s.camera->GetTransform().SetPosition({2, 1, -25});
  s.camera->GetTransform().SetEulerAngles({5, 15, 0});
  rt.StepFrame(1.0f / 60);
  expectAtSlab("after the camera moved");

  // Its flight ends at (-93, 0, 0) from the counter: that spot on the counter's own pixels.
  coin->GetTransform().SetLocalPosition({-93, 0, 0});
  coin->GetTransform().SetLocalScale(glm::vec3(25));
  rt.StepFrame(1.0f / 60);
  glm::mat4 counterToScreen;
  ASSERT_TRUE(ElementToScreen(counter->GetTransform(), rt.Screen(), counterToScreen));
  ExpectNear2(glm::vec2(onScreen()), ToScreen(counterToScreen, {-93, 0, 0}), 0.05f, "landed");
  EXPECT_NE(s.Find(s.server.LastFrame().canvasOverlays.at(0).pass.opaque, coin), nullptr);
}

}  // namespace
