// Physics bodies: motion settings, transforms both ways, colliders of child objects, layers and setup.
#include "physics_test_util.h"

#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

using namespace engine;
using physics_test::Recorder;
using physics_test::Step;

namespace {

SceneObject* Floor(Runtime& rt, int layer = 0) {
  SceneObject* floor = rt.CreateObject("floor");
  floor->SetLayer(layer);
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  return floor;
}

SceneObject* Ball(Runtime& rt, const glm::vec3& at, float radius = 0.25f) {
  SceneObject* ball = rt.CreateObject("ball");
  ball->GetTransform().SetPosition(at);
  ball->AddComponent<SphereCollider>()->SetRadius(radius);
  ball->AddComponent<PhysicsBody>();
  return ball;
}

}  // namespace

TEST(PhysicsBody, MotionSettings) {
  Runtime rt;
  InstallPhysics(rt);
  SceneObject* plain = rt.CreateObject("no collider");  // still falls
  auto* plainBody = plain->AddComponent<PhysicsBody>();
  SceneObject* floating = rt.CreateObject("no gravity");
  floating->AddComponent<PhysicsBody>()->SetUseGravity(false);
  SceneObject* kinematic = rt.CreateObject("kinematic");
  kinematic->AddComponent<PhysicsBody>()->SetKinematic(true);
  kinematic->GetComponent<PhysicsBody>()->AddForce({5, 5, 5}, ForceMode::Impulse);
  SceneObject* railed = rt.CreateObject("vertical only");
  auto* railedBody = railed->AddComponent<PhysicsBody>();
  railedBody->SetConstraints(BodyConstraints::FreezePositionX | BodyConstraints::FreezePositionZ);
  railedBody->AddForce({3, 2, 3}, ForceMode::Impulse);
  SceneObject* heavy = rt.CreateObject("heavy");
  auto* heavyBody = heavy->AddComponent<PhysicsBody>();
  heavyBody->SetMass(4);
  heavyBody->SetUseGravity(false);
  heavyBody->AddForce({8, 0, 0}, ForceMode::Impulse);

  EXPECT_NEAR(plainBody->Mass(), 1.0f, 0) << "default mass";
  EXPECT_NEAR(heavyBody->Velocity().x, 2.0f, 1e-5f) << "an impulse changes velocity by impulse / mass at once";
  Step(rt, 50);  // 1 s

  EXPECT_NEAR(plain->GetTransform().Position().y, -0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(plainBody->Velocity().y, -9.81f, 0.05f);
  EXPECT_EQ(floating->GetTransform().Position(), glm::vec3(0));
  EXPECT_EQ(kinematic->GetTransform().Position(), glm::vec3(0));
  EXPECT_EQ(railed->GetTransform().Position().x, 0.0f);
  EXPECT_EQ(railed->GetTransform().Position().z, 0.0f);
  EXPECT_NEAR(railed->GetTransform().Position().y, 2.0f - 0.5f * 9.81f, 0.15f);
  EXPECT_NEAR(heavy->GetTransform().Position().x, 2.0f, 0.01f);

  // Clearing the kinematic flag makes the body fall; an impulse given in the same breath counts.
  auto* k = kinematic->GetComponent<PhysicsBody>();
  k->SetKinematic(false);
  k->AddForce({0, 20, 0}, ForceMode::Impulse);
  Step(rt);
  EXPECT_GT(kinematic->GetTransform().Position().y, 0.3f);
}

TEST(PhysicsBody, ScriptsTeleportBodiesAndBodiesMoveTheirTransforms) {
  Runtime rt;
  InstallPhysics(rt);
  SceneObject* holder = rt.CreateObject("holder");
  holder->GetTransform().SetPosition({10, 0, 0});
  holder->GetTransform().SetEulerAngles({0, 90, 0});
  SceneObject* ball = rt.CreateObject("ball", holder);
  auto* body = ball->AddComponent<PhysicsBody>();
  body->SetUseGravity(false);
  body->SetVelocity({0, 0, 1});
  Step(rt, 50);
  EXPECT_NEAR(glm::distance(ball->GetTransform().Position(), glm::vec3(10, 0, 1)), 0, 1e-3f)
      << "world motion, whatever the parent's pose";

  ball->GetTransform().SetPosition({0, 5, 0});
  Step(rt);
  EXPECT_NEAR(glm::distance(ball->GetTransform().Position(), glm::vec3(0, 5, 0.02f)), 0, 1e-3f)
      << "a script's move teleports the body, which keeps its velocity";
  EXPECT_NEAR(body->Velocity().z, 1.0f, 1e-4f);
}

TEST(PhysicsBody, ChildCollidersBelongToTheBody) {
  Runtime rt;
  InstallPhysics(rt);
  Floor(rt);
  SceneObject* crate = rt.CreateObject("crate");
  crate->GetTransform().SetPosition({0, 3, 0});
  SceneObject* foot = rt.CreateObject("foot", crate);
  foot->GetTransform().SetLocalPosition({0, -1, 0});
  foot->AddComponent<SphereCollider>()->SetRadius(0.25f);
  crate->AddComponent<PhysicsBody>()->SetConstraints(BodyConstraints::FreezeRotation);  // joined by the collider
  Step(rt, 150);
  EXPECT_NEAR(crate->GetTransform().Position().y, 1.25f, 0.03f) << "stands on its child's collider";
  EXPECT_EQ(foot->GetComponent<Collider>()->AttachedBody(), crate->GetComponent<PhysicsBody>());

  // Without its body the collider is static where it stands.
  rt.Destroy(crate->GetComponent<PhysicsBody>());
  Step(rt, 20);
  EXPECT_EQ(foot->GetComponent<Collider>()->AttachedBody(), nullptr);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({{0, 10, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.object.Get(), foot);
}

TEST(PhysicsBody, ContinuousDetectionStopsFastBallsAtThinFloors) {
  for (CollisionDetection mode : {CollisionDetection::Discrete, CollisionDetection::ContinuousDynamic}) {
    Runtime rt;
    InstallPhysics(rt);
    SceneObject* floor = rt.CreateObject("floor");
    floor->AddComponent<BoxCollider>()->SetSize({10, 0.05f, 10});
    SceneObject* ball = Ball(rt, {0, 3, 0}, 0.05f);
    auto* body = ball->GetComponent<PhysicsBody>();
    body->SetDetectionMode(mode);
    body->SetVelocity({0, -60, 0});  // 1.2 m per step
    Step(rt, 10);
    if (mode == CollisionDetection::Discrete)
      EXPECT_LT(ball->GetTransform().Position().y, -1.0f) << "tunnels";
    else
      EXPECT_GT(ball->GetTransform().Position().y, 0.0f) << "stopped on top";
  }
}

TEST(PhysicsBody, IgnoredLayersPassThroughEachOtherSilently) {
  Runtime rt;
  InstallPhysics(rt);
  const int ballLayer = Layers::Register("Ball");
  const int ghostLayer = Layers::Register("PhysicsTestGhost");
  Physics::IgnoreLayerCollision(ballLayer, ghostLayer);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(ghostLayer, ballLayer));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(ballLayer, 0));
  SceneObject* floor = Floor(rt, ghostLayer);
  auto* floorLog = floor->AddComponent<Recorder>();
  SceneObject* ball = Ball(rt, {0, 1, 0});
  ball->SetLayer(ballLayer);
  Step(rt, 50);
  EXPECT_LT(ball->GetTransform().Position().y, -2.0f);
  EXPECT_TRUE(floorLog->events.empty());

  // Back on a layer the floor meets: it lands (the layer change takes effect on the next step).
  ball->SetLayer(0);
  ball->GetComponent<PhysicsBody>()->SetVelocity({0, 0, 0});
  ball->GetTransform().SetPosition({0, 1, 0});
  Step(rt, 75);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.03f);
  EXPECT_EQ(floorLog->Count("collision enter"), 1);

  Physics::IgnoreLayerCollision(0, ghostLayer);  // now ignored from both sides
  Step(rt, 50);
  EXPECT_LT(ball->GetTransform().Position().y, -2.0f);
  EXPECT_EQ(floorLog->Count("collision exit"), 1);
}

TEST(PhysicsBody, NewCollidersTakeTheirShapeFromTheObjectsMesh) {
  Runtime rt;
  InstallPhysics(rt);
  auto mesh = std::make_shared<Mesh>();
  mesh->positions = {{-1, 0, -0.5f}, {3, 2, 0.5f}};
  Collider::SetMeshLookup([mesh](const SceneObject& o) { return o.CompareTag("HasMesh") ? MeshPtr(mesh) : nullptr; });

  SceneObject* withMesh = rt.CreateObject("with mesh");
  withMesh->SetTag("HasMesh");
  withMesh->SetActive(false);  // as the game adds colliders: on an inactive copy
  auto* fitted = withMesh->AddComponent<BoxCollider>();
  auto* sphere = withMesh->AddComponent<SphereCollider>();
  auto* hull = withMesh->AddComponent<MeshCollider>();
  auto* sized = withMesh->AddComponent<BoxCollider>();
  sized->SetSize({0.5f, 0.5f, 0.5f});  // set by the caller: kept
  withMesh->SetActive(true);
  EXPECT_EQ(fitted->Center(), glm::vec3(1, 1, 0));
  EXPECT_EQ(fitted->Size(), glm::vec3(4, 2, 1));
  EXPECT_EQ(sphere->Radius(), 2.0f);
  EXPECT_EQ(hull->SharedMesh(), mesh);
  EXPECT_EQ(sized->Size(), glm::vec3(0.5f));
  EXPECT_EQ(sized->Center(), glm::vec3(0));

  SceneObject* without = rt.CreateObject("without mesh");
  EXPECT_EQ(without->AddComponent<BoxCollider>()->Size(), glm::vec3(1));

  BoxCollider* direct = without->AddComponent<BoxCollider>();
  direct->FitToBounds(mesh->ComputeBounds());
  EXPECT_EQ(direct->Size(), glm::vec3(4, 2, 1));

  // A mesh with a broken vertex leaves every shape as it was made.
  mesh->positions.push_back({INFINITY, 0, 0});
  SceneObject* broken = rt.CreateObject("broken mesh");
  broken->SetTag("HasMesh");
  broken->SetActive(false);
  auto* box = broken->AddComponent<BoxCollider>();
  auto* ball = broken->AddComponent<SphereCollider>();
  const float madeRadius = ball->Radius();
  broken->SetActive(true);
  EXPECT_EQ(box->Size(), glm::vec3(1));
  EXPECT_EQ(ball->Radius(), madeRadius);
  EXPECT_EQ(ball->Center(), glm::vec3(0));
  Collider::SetMeshLookup(nullptr);
}

TEST(PhysicsBody, BadInputIsLoggedAndHarmless) {
  Runtime rt;
  InstallPhysics(rt);
  log::Clear();
  SceneObject* o = rt.CreateObject("odd");
  o->AddComponent<MeshCollider>();  // no mesh anywhere
  auto* empty = o->AddComponent<MeshCollider>();
  empty->SetMesh(std::make_shared<Mesh>());
  auto* body = o->AddComponent<PhysicsBody>();
  body->SetMass(-3);
  body->SetVelocity({NAN, 0, 0});
  o->SetLayer(99);
  o->AddComponent<SphereCollider>()->SetRadius(-1);
  Step(rt, 5);
  EXPECT_GT(body->Mass(), 0.0f);
  EXPECT_TRUE(std::isfinite(o->GetTransform().Position().y));
  EXPECT_GE(log::CountAtLeast(spdlog::level::warn), 6u);
  const std::size_t warnings = log::CountAtLeast(spdlog::level::warn);
  Step(rt, 5);
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), warnings) << "each problem is told once";
}

TEST(PhysicsBody, WithoutAServerComponentsLogOnceAndDoNothing) {
  Runtime rt;
  log::Clear();
  for (int i = 0; i < 3; ++i) {
    SceneObject* ball = Ball(rt, {0, 1, 0});
    ball->GetComponent<PhysicsBody>()->AddForce({0, 1, 0}, ForceMode::Impulse);
  }
  Step(rt, 10);
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 1u);
  EXPECT_EQ(rt.FindWithTag("Untagged").front()->GetTransform().Position().y, 1.0f);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({{0, 10, 0}, {0, -1, 0}}, hit));
}

TEST(PhysicsBody, CopiesOfTemplatesGetBodiesOfTheirOwn) {
  Runtime rt;
  InstallPhysics(rt);
  Floor(rt);
  SceneObject* prototype = rt.CreateTemplate("ball template");
  prototype->AddComponent<SphereCollider>()->SetRadius(0.25f);
  prototype->AddComponent<PhysicsBody>();
  SceneObject* a = rt.Instantiate(*prototype, glm::vec3(0, 2, 0), glm::quat(1, 0, 0, 0));
  SceneObject* b = rt.Instantiate(*prototype, glm::vec3(3, 4, 0), glm::quat(1, 0, 0, 0));
  b->GetComponent<PhysicsBody>()->SetVelocity({0, 5, 0});
  Step(rt, 150);
  EXPECT_NEAR(a->GetTransform().Position().y, 0.25f, 0.03f);
  EXPECT_NEAR(b->GetTransform().Position().y, 0.25f, 0.03f);
  EXPECT_NEAR(b->GetTransform().Position().x, 3.0f, 1e-3f);
  EXPECT_EQ(prototype->GetTransform().Position(), glm::vec3(0)) << "the template itself never moves";
}

TEST(PhysicsBody, LosingItsColliderMidStepLeavesAPlainFallingBody) {
  Runtime rt;
  InstallPhysics(rt);
  SceneObject* floor = Floor(rt);
  floor->AddComponent<Recorder>()->onEvent = [](Recorder&, const physics_test::Event& e, Collider& other) {
    if (e.what == "collision enter") other.SetEnabled(false);  // the ball loses its only collider
  };
  SceneObject* ball = Ball(rt, {0, 1, 0});
  for (int i = 0; i < 40 && floor->GetComponent<Recorder>()->events.empty(); ++i) Step(rt);
  ASSERT_EQ(floor->GetComponent<Recorder>()->Count("collision enter"), 1);
  ball->GetTransform().SetPosition({0, 2, 0});  // moved by a script before the next step
  Step(rt, 50);
  EXPECT_LT(ball->GetTransform().Position().y, 0.0f) << "falls through the floor, touching nothing";
  floor->GetComponent<Recorder>()->onEvent = nullptr;
  ball->GetComponent<SphereCollider>()->SetEnabled(true);
  ball->GetTransform().SetPosition({0, 1, 0});
  ball->GetComponent<PhysicsBody>()->SetVelocity(glm::vec3(0));
  Step(rt, 75);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.25f, 0.03f) << "and lands again with it back";
}
