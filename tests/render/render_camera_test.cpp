// Camera mapping between the game's world and screen pixels, and the main-camera lookup.
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;

struct RenderCamera : ::testing::Test {
  Runtime rt;
  Camera* camera = nullptr;

  void SetUp() override {
    SceneObject* o = rt.CreateObject("cam");
    camera = o->AddComponent<Camera>();
    // The play camera's menu view: raised, looking down 40 degrees.
    o->GetTransform().SetPosition({0, 7.51f, -5.92f});
    o->GetTransform().SetEulerAngles({40, 0, 0});
    camera->fieldOfView = 42;
  }
};

TEST_F(RenderCamera, MapsTheGameFrameOntoTheScreenTheRightWayRound) {
  const Transform& t = camera->GetTransform();
  const glm::vec3 ahead = t.Position() + t.Forward() * 10.0f;
  const glm::vec3 centre = camera->WorldToScreenPoint(ahead);
  EXPECT_NEAR(centre.x, 360.0f, 1e-2f);
  EXPECT_NEAR(centre.y, 640.0f, 1e-2f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  const glm::vec3 right = camera->WorldToScreenPoint(ahead + t.Right());
  const glm::vec3 up = camera->WorldToScreenPoint(ahead + t.Up());
  EXPECT_GT(right.x, 361.0f);
  EXPECT_NEAR(right.y, 640.0f, 1e-2f);
  EXPECT_GT(up.y, 641.0f);
  // The top edge of the view is half the field of view above the axis.
  const float halfHeight = 10.0f * std::tan(glm::radians(21.0f));
  EXPECT_NEAR(camera->WorldToScreenPoint(ahead + t.Up() * halfHeight).y, 1280.0f, 0.05f);
  // A point behind the camera has a negative distance.
  EXPECT_LT(camera->WorldToScreenPoint(t.Position() - t.Forward()).z, 0.0f);
}

TEST_F(RenderCamera, RaysAndScreenToWorldInvertWorldToScreen) {
  const glm::vec3 points[] = {{0, 0, 0}, {1.2f, -0.5f, 2.0f}, {-3, 1, 7}};
  for (const glm::vec3& p : points) {
    const glm::vec3 screen = camera->WorldToScreenPoint(p);
    const Ray ray = camera->ScreenPointToRay(screen);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // The ray starts on the near plane and passes through the point.
    EXPECT_NEAR(glm::dot(ray.origin - camera->GetTransform().Position(), camera->GetTransform().Forward()),
                camera->nearClipPlane, 1e-3f);
    const float along = glm::dot(p - ray.origin, ray.direction);
    EXPECT_LT(glm::distance(ray.GetPoint(along), p), 1e-3f);
    EXPECT_LT(glm::distance(camera->ScreenToWorldPoint(screen), p), 1e-3f);
  }
}

TEST_F(RenderCamera, ALensShiftSlidesThePictureAndRaysFollowIt) {
  const Transform& t = camera->GetTransform();
  const glm::vec3 ahead = t.Position() + t.Forward() * 10.0f;
  const glm::vec3 aside = ahead + t.Right() * 1.5f - t.Up() * 2.0f;
  const glm::vec3 before = camera->WorldToScreenPoint(aside);
  struct Case {
    glm::vec2 asked, used;
  };
  const Case cases[] = {{{0, -0.17f}, {0, -0.17f}}, {{0.1f, 0.2f}, {0.1f, 0.2f}}, {{2, -3}, {0.5f, -0.5f}}, {{NAN, INFINITY}, {0, 0}}};
  for (const Case& c : cases) {
    camera->lensShift = c.asked;
    // Everything slides by the same share of the screen, the distance in front stays.
    const glm::vec3 centre = camera->WorldToScreenPoint(ahead), moved = camera->WorldToScreenPoint(aside);
    EXPECT_NEAR(centre.x, 360.0f + c.used.x * 720.0f, 0.05f);
    EXPECT_NEAR(centre.y, 640.0f + c.used.y * 1280.0f, 0.05f);
    EXPECT_NEAR(moved.x - before.x, c.used.x * 720.0f, 0.05f);
    EXPECT_NEAR(moved.y - before.y, c.used.y * 1280.0f, 0.05f);
    EXPECT_NEAR(moved.z, before.z, 1e-4f);
    // A press on the shifted picture finds the point drawn there.
    EXPECT_LT(glm::distance(camera->ScreenToWorldPoint(moved), aside), 1e-3f);
  }
}

TEST_F(RenderCamera, FollowsTheScreenSizeAndClampsNonsenseSettings) {
  rt.Screen().width = 1080;
  rt.Screen().height = 1920;
  const Transform& t = camera->GetTransform();
  EXPECT_NEAR(camera->WorldToScreenPoint(t.Position() + t.Forward() * 5.0f).x, 540.0f, 1e-2f);
  camera->fieldOfView = std::numeric_limits<float>::quiet_NaN();
  camera->nearClipPlane = -1;
  camera->farClipPlane = 0;
  EXPECT_EQ(camera->EffectiveFieldOfView(), 60.0f);
  EXPECT_GT(camera->EffectiveNear(), 0.0f);
  EXPECT_GT(camera->EffectiveFar(), camera->EffectiveNear());
  const glm::vec3 p = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST_F(RenderCamera, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  camera->Owner().SetTag(Camera::kMainCameraTag);
  EXPECT_EQ(Camera::Main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace

namespace {

using namespace engine;

// What fits across a phone-shaped screen fits across any narrower one; wider screens keep the height.
TEST(RenderCameraAspect, NarrowScreensKeepTheHorizontalFieldWideOnesTheVertical) {
  struct Case {
    int width, height;
    bool keepsHorizontal;  // else keeps the vertical field
  };
  const Case cases[] = {{720, 1280, true}, {360, 1280, true}, {200, 1600, true}, {1280, 720, false}, {1000, 1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Runtime rt;
    rt.Screen().width = c.width;
    rt.Screen().height = c.height;
    Camera* camera = rt.CreateObject("cam")->AddComponent<Camera>();
    camera->fieldOfView = 64;
    // A point on the left edge of a 9:16 view, and one on its top edge, 10 units ahead.
    const float halfHeight = 10.0f * std::tan(glm::radians(32.0f));
    const glm::vec3 leftEdge(-halfHeight * 9.0f / 16.0f, 0, 10), topEdge(0, halfHeight, 10);
    if (c.keepsHorizontal) EXPECT_NEAR(camera->WorldToScreenPoint(leftEdge).x, 0.0f, 0.05f);
    else EXPECT_NEAR(camera->WorldToScreenPoint(topEdge).y, float(c.height), 0.05f);
  }
  // Turned off, a narrow screen keeps the vertical field and cuts the sides.
  Runtime rt;
  rt.Screen().width = 360;
  rt.Screen().height = 1280;
  Camera* camera = rt.CreateObject("cam")->AddComponent<Camera>();
  camera->fitAspect = 0;
  EXPECT_FLOAT_EQ(camera->EffectiveFieldOfView(), 60.0f);
}

}  // namespace
