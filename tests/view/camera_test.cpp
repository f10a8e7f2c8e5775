#include "view/CameraController.h"
#include "view/CameraManager.h"
#include "view/DepthTexture.h"
#include "view/SmoothFollow.h"

#include "bus/StaticEvents.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"

#include "support/glm_expect.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

constexpr float kEps = 1e-4f;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) { testsupport::ExpectNear(a, b, eps); }

TEST(CameraManager, PlacesTheMenuViewAndAnswersTheCameraQueryWhileEnabled) {
  Runtime rt;
  SceneObject* camObject = rt.CreateObject("Main Camera");
  auto* camera = camObject->AddComponent<Camera>();
  SceneObject* managerObject = rt.CreateObject("CameraManager");
  managerObject->SetActive(false);
  auto* manager = managerObject->AddComponent<CameraManager>();
  manager->cam = camera;
  EXPECT_FALSE(StaticEvents::getCameraEvent.Raise().has_value());
  managerObject->SetActive(true);

  ExpectNear(camObject->GetTransform().Position(), {0, 7.51f, -5.92f});
  ExpectNear(camObject->GetTransform().EulerAngles(), {40, 0, 0}, 1e-3f);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 42.0f);
  EXPECT_EQ(StaticEvents::getCameraEvent.Raise().value_or(nullptr), camera);

  manager->SetEnabled(false);
  EXPECT_FALSE(StaticEvents::getCameraEvent.Raise().has_value());
  manager->SetEnabled(true);
  EXPECT_EQ(StaticEvents::getCameraEvent.Count(), 1u);
  rt.Destroy(managerObject);
  rt.StepFrame(0.016f);
  EXPECT_EQ(StaticEvents::getCameraEvent.Count(), 0u);
}

TEST(DepthTexture, TurnsOnTheDepthTextureOfItsCameraOnTheFirstFrame) {
  Runtime rt;
  SceneObject* o = rt.CreateObject("Main Camera");
  auto* camera = o->AddComponent<Camera>();
  o->AddComponent<DepthTexture>();
  EXPECT_EQ(camera->depthTextureMode, DepthTextureMode::None);
  rt.StepFrame(0.016f);
  EXPECT_EQ(camera->depthTextureMode, DepthTextureMode::Depth);
}

struct FollowFixture : ::testing::Test {
  FollowFixture() {
    cameraObject = rt.CreateObject("Main Camera");
    cameraObject->GetTransform().SetPosition({0, 2.39f, -4.3f});
    cameraObject->GetTransform().SetEulerAngles({40, 0, 0});
    row = rt.CreateObject("row 0");
    follow = cameraObject->AddComponent<CameraController>();
  }
  Runtime rt;
  SceneObject* cameraObject = nullptr;
  SceneObject* row = nullptr;
  CameraController* follow = nullptr;
};

TEST_F(FollowFixture, AddedControllerWaitsWithItsDefaults) {
  ExpectNear(follow->Offset(), {0, 2.39f, -4.3f});
  EXPECT_FLOAT_EQ(follow->smoothSpeed, 0.05f);
  EXPECT_FALSE(follow->allow);

  follow->SetTarget(row);
  ExpectNear(follow->Offset(), {0, 2.39f, -4.3f});
  row->GetTransform().SetPosition({0, -3, 0});
  rt.RunFrames(10, 1.0f / 60.0f);
  ExpectNear(cameraObject->GetTransform().Position(), {0, 2.39f, -4.3f});
}

TEST_F(FollowFixture, EachFrameClosesFivePercentOfTheRemainingWayWhateverTheFrameTime) {
  follow->SetTarget(row);
  follow->allow = true;
  rt.StepFrame(1.0f / 60.0f);
  ExpectNear(cameraObject->GetTransform().Position(), {0, 2.39f, -4.3f});  // already at the goal

  row->GetTransform().SetPosition({0, -1.483f, 0});  // a break point moves the target one row down
  float remaining = 1.483f;
  const float frameTimes[] = {1.0f / 60.0f, 1.0f / 30.0f, 0.25f, 1.0f / 120.0f};
  for (float dt : frameTimes) {
    rt.StepFrame(dt);
    remaining *= 0.95f;
    EXPECT_NEAR(cameraObject->GetTransform().Position().y, 2.39f - 1.483f + remaining, kEps) << dt;
  }
  EXPECT_NEAR(cameraObject->GetTransform().Position().z, -4.3f, kEps);
  ExpectNear(cameraObject->GetTransform().EulerAngles(), {40, 0, 0}, 1e-3f);
}

TEST_F(FollowFixture, SpeedIsClampedToTheWholeWayOrNone) {
  follow->SetTarget(row);
  follow->allow = true;
  const glm::vec3 start = cameraObject->GetTransform().Position();
  const glm::vec3 goal{2, -5, 1};
  row->GetTransform().SetPosition(goal - follow->Offset());
  const std::pair<float, glm::vec3> cases[] = {
      {-0.5f, start}, {0.0f, start}, {1.0f, goal}, {1.7f, goal}, {1e9f, goal},
  };
  for (const auto& [speed, expected] : cases) {
    cameraObject->GetTransform().SetPosition(start);
    follow->smoothSpeed = speed;
    rt.StepFrame(1.0f / 60.0f);
    ExpectNear(cameraObject->GetTransform().Position(), expected);
  }
}

TEST_F(FollowFixture, FollowWithoutATargetStaysPut) {
  follow->allow = true;
  rt.RunFrames(3, 1.0f / 60.0f);
  ExpectNear(cameraObject->GetTransform().Position(), {0, 2.39f, -4.3f});
  follow->SetTarget(row);
  rt.Destroy(row);
  rt.RunFrames(3, 1.0f / 60.0f);
  ExpectNear(cameraObject->GetTransform().Position(), {0, 2.39f, -4.3f});
}

struct SmoothFollowFixture : ::testing::Test {
  SmoothFollowFixture() {
    rig = rt.CreateObject("rig");
    point = rt.CreateObject("ball");
    chase = rig->AddComponent<SmoothFollow>();
  }
  float Heading() const { return rig->GetTransform().EulerAngles().y; }
  Runtime rt;
  SceneObject* rig = nullptr;
  SceneObject* point = nullptr;
  SmoothFollow* chase = nullptr;
};

TEST_F(SmoothFollowFixture, DoesNothingUntilGivenSomethingToFollow) {
  rig->GetTransform().SetPosition({1, 2, 3});
  rt.RunFrames(2, 1.0f / 60.0f);
  ExpectNear(rig->GetTransform().Position(), {1, 2, 3});
  EXPECT_NE(rt.Find("follow"), nullptr) << "the follow point is made on the first frame";
}

TEST_F(SmoothFollowFixture, WithoutDampingItSlidesAlongKeepingHeightAndHeading) {
  rig->GetTransform().SetPosition({0, 3, 0});
  rig->GetTransform().SetEulerAngles({0, 90, 0});  // looking along +x
  chase->SetFollowObject(&point->GetTransform());
  chase->ZPositionAddition = 1.0f;

  const glm::vec3 stops[] = {{0, 0, 0}, {4, -2, 2}, {-7, 10, 5}};
  for (const glm::vec3& p : stops) {
    point->GetTransform().SetPosition(p);
    rt.StepFrame(1.0f / 60.0f);
    const glm::vec3 followed = p + glm::vec3(0, 0, 1);
    ExpectNear(chase->FollowedPoint(), followed);
    ExpectNear(rt.Find("follow")->GetTransform().Position(), followed);
    ExpectNear(rig->GetTransform().Position(), {followed.x - 10.0f, 3.0f, followed.z});
    EXPECT_NEAR(Heading(), 90.0f, 1e-2f);
    // and it looks at the followed point
    const glm::vec3 toPoint = glm::normalize(followed - rig->GetTransform().Position());
    ExpectNear(rig->GetTransform().Forward(), toPoint, 1e-4f);
  }
}

TEST_F(SmoothFollowFixture, DampingTurnsTheShortWayAndEasesTheHeight) {
  rig->GetTransform().SetPosition({0, 0, 0});
  rig->GetTransform().SetEulerAngles({0, 350, 0});
  chase->SetFollowObject(&point->GetTransform());
  chase->rotationDamping = 30.0f;  // half the way at 60 frames per second
  chase->heightDamping = 30.0f;
  chase->height = 4.0f;
  chase->distance = 6.0f;
  rt.StepFrame(1.0f / 60.0f);
  EXPECT_NEAR(Heading(), 355.0f, 1e-2f) << "350 to 0 turns by +10, not -350";
  EXPECT_NEAR(rig->GetTransform().Position().y, 2.0f, 1e-4f);
  rt.StepFrame(1.0f / 60.0f);
  EXPECT_NEAR(Heading(), 357.5f, 1e-2f);
  EXPECT_NEAR(rig->GetTransform().Position().y, 3.0f, 1e-4f);
  const glm::vec2 flat(rig->GetTransform().Position().x, rig->GetTransform().Position().z);
  EXPECT_NEAR(glm::length(flat), 6.0f, 1e-4f);
}

}  // namespace
