// Fast and constrained motion: continuous detection for solid bodies, swept trigger bodies, frozen axes, and
// colliders resized with their objects.
#include "physics_test_util.h"

#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <algorithm>

using namespace engine;
using physics_test::Recorder;
using physics_test::Step;

namespace {

// A flat box as a mesh (for a convex-hull collider), centred on the origin.
MeshPtr SlabMesh(const glm::vec3& size) {
  auto mesh = std::make_shared<Mesh>();
  for (int i = 0; i < 8; ++i)
    mesh->positions.push_back(glm::vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) *
                              size);
  mesh->indices = {0, 1, 2};
  return mesh;
}

SceneObject* FallingSphere(Runtime& rt, const glm::vec3& at, float radius, bool trigger) {
  SceneObject* ball = rt.CreateObject("ball");
  ball->GetTransform().SetPosition(at);
  auto* sphere = ball->AddComponent<SphereCollider>();
  sphere->SetRadius(radius);
  sphere->SetTrigger(trigger);
  ball->AddComponent<PhysicsBody>();
  ball->AddComponent<Recorder>();
  return ball;
}

}  // namespace

TEST(PhysicsFastMotion, FastTriggerBallCrossingAThinTargetGetsExactlyOneEnter) {
  // The falling ball of the game is a small trigger sphere; Bullet's own continuous detection skips triggers.
  enum class Target { TriggerBox, SolidHull };
  for (Target target : {Target::TriggerBox, Target::SolidHull}) {
    for (float fall : {5.0f, 15.0f, 30.0f, 45.0f}) {
      SCOPED_TRACE(testing::Message() << (target == Target::TriggerBox ? "trigger box" : "solid hull") << ", "
                                      << fall << " m");
      Runtime rt;
      InstallPhysics(rt);
      SceneObject* slab = rt.CreateObject("slab");
      if (target == Target::TriggerBox) {
        auto* box = slab->AddComponent<BoxCollider>();
        box->SetSize({2, 0.04f, 2});
        box->SetTrigger(true);
      } else {
        slab->AddComponent<MeshCollider>()->SetMesh(SlabMesh({2, 0.04f, 2}));
      }
      auto* slabLog = slab->AddComponent<Recorder>();
      SceneObject* ball = FallingSphere(rt, {0.1f, fall, -0.2f}, 0.05f, true);
      auto* ballLog = ball->GetComponent<Recorder>();
      for (int i = 0; i < 400 && ball->GetTransform().Position().y > -3; ++i) Step(rt);
      ASSERT_LT(ball->GetTransform().Position().y, -3) << "it passes through";
      for (Recorder* log : {ballLog, slabLog}) {
        EXPECT_EQ(log->Count("trigger enter"), 1);
        EXPECT_EQ(log->Count("trigger exit"), 1);
      }
    }
  }
}

// A fast trigger ball meets a solid slab and, just under it, a trigger box in one step. It hears them in the
// order it met them, standing where it touched each. A handler that turns it at the slab means the box was
// never met (no enter, no exit on either side); a ball nobody turns hears both and ends its step where the
// step took it.
TEST(PhysicsFastMotion, SweptBallHearsItsPathInOrderAndNothingPastTheContactThatTurnedIt) {
  for (bool bounce : {true, false}) {
    SCOPED_TRACE(bounce ? "bounces on the slab" : "passes through");
    Runtime rt;
    InstallPhysics(rt);
    SceneObject* slab = rt.CreateObject("slab");
    slab->AddComponent<MeshCollider>()->SetMesh(SlabMesh({2, 0.2f, 2}));  // top at y = 0.1
    SceneObject* box = rt.CreateObject("box");
    box->GetTransform().SetPosition({0, -0.5f, 0});
    auto* boxCollider = box->AddComponent<BoxCollider>();
    boxCollider->SetSize({2, 0.6f, 2});  // top at y = -0.2
    boxCollider->SetTrigger(true);
    auto* boxLog = box->AddComponent<Recorder>();
    SceneObject* ball = FallingSphere(rt, {0.1f, 0.5f, -0.2f}, 0.05f, true);
    auto* body = ball->GetComponent<PhysicsBody>();
    auto* ballLog = ball->GetComponent<Recorder>();
    std::vector<std::pair<std::string, float>> heardAt;  // what, and the ball's height then
    ballLog->onEvent = [&](Recorder&, const physics_test::Event& e, Collider&) {
      if (e.what != "trigger enter") return;
      heardAt.emplace_back(e.other, ball->GetTransform().Position().y);
      if (bounce && e.other == "slab") body->SetVelocity({0, 3, 0});
    };
    Step(rt);  // the physics world takes the ball in
    body->SetVelocity({0, -50, 0});  // 1 m a step: from above the slab to the box's inside
    Step(rt);
    ASSERT_FALSE(heardAt.empty());
    EXPECT_EQ(heardAt[0].first, "slab");
    EXPECT_NEAR(heardAt[0].second, 0.15f, 0.01f) << "where it touched the slab's top";
    if (bounce) {
      EXPECT_EQ(heardAt.size(), 1u);
      EXPECT_NEAR(ball->GetTransform().Position().y, 0.15f, 0.01f) << "it stays where it touched";
      for (int i = 0; i < 10; ++i) Step(rt);
      EXPECT_EQ(boxLog->Count("trigger enter") + boxLog->Count("trigger exit"), 0) << "the box was never met";
    } else {
      ASSERT_EQ(heardAt.size(), 2u);
      EXPECT_EQ(heardAt[1].first, "box");
      EXPECT_NEAR(heardAt[1].second, -0.15f, 0.01f) << "where it touched the box's top";
      EXPECT_LT(ball->GetTransform().Position().y, -0.4f) << "back where its step took it";
      EXPECT_EQ(boxLog->Count("trigger enter"), 1);
    }
  }
}

TEST(PhysicsFastMotion, SolidBallsDroppedOnARingStopOnIt) {
  // Ten drops from 10 m onto a ring of convex parts, each over a different part and at a different phase.
  for (int drop = 0; drop < 10; ++drop) {
    SCOPED_TRACE(drop);
    Runtime rt;
    InstallPhysics(rt);
    SceneObject* row = rt.CreateObject("row");
    const MeshPtr mesh = physics_test::RingPartMesh(0.5f, 1.5f, 0.16f);
    for (int i = 0; i < 32; ++i) {
      SceneObject* part = rt.CreateObject("part", row);
      part->GetTransform().SetLocalEulerAngles({0, 11.25f * float(i), 0});
      part->AddComponent<MeshCollider>()->SetMesh(mesh);
    }
    const float a = glm::radians(37.0f * float(drop));
    SceneObject* ball = FallingSphere(rt, {std::sin(a), 10.0f + 0.037f * float(drop), std::cos(a)}, 0.15f, false);
    auto* body = ball->GetComponent<PhysicsBody>();
    body->SetConstraints(BodyConstraints::FreezePositionX | BodyConstraints::FreezePositionZ);
    Step(rt, 150);
    EXPECT_GT(ball->GetTransform().Position().y, 0.0f) << "resting on the ring, not under it";
    EXPECT_EQ(ball->GetComponent<Recorder>()->Count("collision enter") >= 1, true);
  }
}

TEST(PhysicsFastMotion, FrozenAxesStopMotionAlreadyUnderWay) {
  struct Case {
    const char* name;
    bool disabledWhileFrozen;  // the constraints are set while the body is out of the world
  };
  for (const Case& c : {Case{"in the world", false}, Case{"re-enabled", true}}) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    InstallPhysics(rt);
    SceneObject* o = rt.CreateObject("body");
    o->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* body = o->AddComponent<PhysicsBody>();
    body->SetUseGravity(false);
    body->SetVelocity({2, 1, -3});
    body->SetAngularVelocity({0, 4, 1});
    Step(rt, 2);
    const glm::vec3 at = o->GetTransform().Position();
    if (c.disabledWhileFrozen) body->SetEnabled(false);
    body->SetConstraints(BodyConstraints::FreezePositionX | BodyConstraints::FreezePositionZ |
                         BodyConstraints::FreezeRotation);
    if (c.disabledWhileFrozen) body->SetEnabled(true);
    const glm::quat turned = o->GetTransform().Rotation();
    Step(rt, 10);
    const glm::vec3 now = o->GetTransform().Position();
    EXPECT_FLOAT_EQ(now.x, at.x);
    EXPECT_FLOAT_EQ(now.z, at.z);
    EXPECT_GT(now.y, at.y + 0.1f) << "the free axis keeps its motion";
    EXPECT_NEAR(glm::dot(o->GetTransform().Rotation(), turned), 1.0f, 1e-6f);
    EXPECT_EQ(body->Velocity().x, 0);
    EXPECT_EQ(body->Velocity().z, 0);
    EXPECT_EQ(glm::length(body->AngularVelocity()), 0);
  }
}

TEST(PhysicsFastMotion, CollidersFollowTheirRootsScale) {
  // A static root with a hull, a box and a sphere; a second root shares the hull's mesh and stays unscaled.
  Runtime rt;
  InstallPhysics(rt);
  const MeshPtr cube = SlabMesh({1, 1, 1});
  SceneObject* root = rt.CreateObject("root");
  SceneObject* hull = rt.CreateObject("hull", root);
  hull->GetTransform().SetLocalPosition({-3, 0, 0});
  hull->AddComponent<MeshCollider>()->SetMesh(cube);
  SceneObject* box = rt.CreateObject("box", root);
  box->AddComponent<BoxCollider>();
  SceneObject* sphere = rt.CreateObject("sphere", root);
  sphere->GetTransform().SetLocalPosition({3, 0, 0});
  sphere->AddComponent<SphereCollider>();
  SceneObject* twin = rt.CreateObject("twin");
  twin->GetTransform().SetPosition({0, 0, 5});
  twin->AddComponent<MeshCollider>()->SetMesh(cube);

  auto topAt = [&](const glm::vec3& p, const SceneObject* expected) {
    RaycastHit hit;
    if (!Physics::Raycast({p + glm::vec3(0, 20, 0), {0, -1, 0}}, hit) || hit.object.Get() != expected) return -1.0f;
    return hit.point.y;
  };
  // Pulsing, far beyond the first size, back, and stretched on one axis (a sphere takes the largest).
  for (glm::vec3 scale : {glm::vec3(1.2f), glm::vec3(0.8f), glm::vec3(3.0f), glm::vec3(1.0f), glm::vec3(1, 2, 1)}) {
    SCOPED_TRACE(testing::Message() << scale.x << " " << scale.y);
    root->GetTransform().SetLocalScale(scale);
    if (scale.x == 3.0f) Step(rt);
    for (SceneObject* o : {hull, box, sphere})
      EXPECT_NEAR(topAt(o->GetTransform().Position(), o), 0.5f * (o == sphere ? std::max({scale.x, scale.y, scale.z}) : scale.y), 5e-3f)
          << o->Name();
    EXPECT_NEAR(topAt(twin->GetTransform().Position(), twin), 0.5f, 2e-3f) << "the shared hull is untouched";
  }
}
