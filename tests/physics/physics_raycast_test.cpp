// Ray casts, and colliders following the transforms of their objects and parents.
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
using physics_test::Step;

namespace {

SceneObject* Box(Runtime& rt, const char* name, const glm::vec3& at, int layer = 0, SceneObject* parent = nullptr) {
  SceneObject* o = rt.CreateObject(name, parent);
  o->SetLayer(layer);
  o->GetTransform().SetPosition(at);
  o->AddComponent<BoxCollider>();
  return o;
}

const Ray kDown{{0, 10, 0}, {0, -1, 0}};

}  // namespace

TEST(PhysicsRaycast, HitsOnlyCollidersOnTheMasksLayers) {
  Runtime rt;
  InstallPhysics(rt);
  const int table = Layers::Register("PhysicsTestTable");
  const int grab = Layers::Register("PhysicsTestGrab");
  ASSERT_GE(table, 0);
  ASSERT_GE(grab, 0);
  // Stacked under the ray, top to bottom: a trigger on Default, a ball on the table layer, the drag surface.
  SceneObject* trigger = Box(rt, "trigger", {0, 6, 0});
  trigger->GetComponent<BoxCollider>()->SetTrigger(true);
  SceneObject* ball = Box(rt, "ball", {0, 4, 0}, table);
  auto* ballBody = ball->AddComponent<PhysicsBody>();
  ballBody->SetKinematic(true);
  SceneObject* surface = Box(rt, "surface", {0, 0, 0}, grab);
  surface->GetTransform().SetLocalScale({20, 1, 20});

  struct Case {
    uint32_t mask;
    QueryTriggers triggers;
    SceneObject* expected;
    float distance;
  };
  const Case cases[] = {
      {Layers::kEverything, QueryTriggers::Collide, trigger, 3.5f},
      {Layers::kEverything, QueryTriggers::Ignore, ball, 5.5f},
      {1u << table, QueryTriggers::Collide, ball, 5.5f},
      {1u << grab, QueryTriggers::Collide, surface, 9.5f},
      {(1u << grab) | 1u, QueryTriggers::Ignore, surface, 9.5f},
      {1u << 3, QueryTriggers::Collide, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask);
    RaycastHit hit;
    const bool found = Physics::Raycast(kDown, hit, c.mask, c.triggers);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) {
      EXPECT_FALSE(hit.collider);
      continue;
    }
    EXPECT_EQ(hit.object.Get(), c.expected);
    EXPECT_EQ(hit.collider.Get(), c.expected->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.y, 10 - c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(hit.body.Get(), c.expected == ball ? ballBody : nullptr);
  }

  // Far away is still in reach: a ray has no length limit.
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast({{0, 5000, 0}, {0, -1, 0}}, hit, 1u << grab));
  EXPECT_NEAR(hit.distance, 4999.5f, 0.05f);
  EXPECT_FALSE(Physics::Raycast({{0, 10, 0}, {0, 1, 0}}, hit));
}

TEST(PhysicsRaycast, UnusableRayIsLoggedAndMisses) {
  Runtime rt;
  InstallPhysics(rt);
  Box(rt, "box", {0, 0, 0});
  log::Clear();
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({{0, 10, 0}, {0, 0, 0}}, hit));
  EXPECT_FALSE(Physics::Raycast({{0, NAN, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 2u);
  EXPECT_TRUE(Physics::Raycast({{0, 10, 0}, {0, -7, 0}}, hit)) << "directions need not be unit length";
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
}

TEST(PhysicsRaycast, TurnedParentsTurnTheirChildrensColliders) {
  Runtime rt;
  InstallPhysics(rt);
  // root -> row -> part, as the tower is built; the part's collider sits off the parts' pivot.
  SceneObject* root = rt.CreateObject("tower");
  SceneObject* row = rt.CreateObject("row", root);
  row->GetTransform().SetLocalPosition({0, -1, 0});
  SceneObject* part = rt.CreateObject("part", row);
  part->GetTransform().SetLocalEulerAngles({0, 90, 0});
  auto* box = part->AddComponent<BoxCollider>();
  box->SetCenter({0, 0, 2});
  box->SetSize({0.5f, 0.5f, 0.5f});

  auto hitsAt = [&](const glm::vec3& p) {
    RaycastHit hit;
    return Physics::Raycast({p + glm::vec3(0, 10, 0), {0, -1, 0}}, hit) && hit.object.Get() == part;
  };
  const glm::vec3 start = part->GetTransform().TransformPoint({0, 0, 2});
  ASSERT_NEAR(start.x, 2, 1e-4f);
  EXPECT_TRUE(hitsAt(start));

  // Turned by a drag (the root) and within the tower (the row), with and without a step in between.
  for (int turn = 1; turn <= 6; ++turn) {
    SCOPED_TRACE(turn);
    root->GetTransform().Rotate({0, 1, 0}, 37.0f);
    if (turn % 2 == 0) row->GetTransform().Rotate({0, 1, 0}, -11.25f);
    if (turn % 3 == 0) Step(rt);
    const glm::vec3 now = part->GetTransform().TransformPoint({0, 0, 2});
    EXPECT_TRUE(hitsAt(now));
    EXPECT_FALSE(hitsAt(start)) << "nothing is left at the old place";
  }

  // Scaled and reparented to another root, the collider goes along.
  SceneObject* other = rt.CreateObject("other root");
  other->GetTransform().SetPosition({-5, 0, 0});
  other->GetTransform().SetLocalScale({2, 2, 2});
  part->SetParent(other, false);
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast({part->GetTransform().TransformPoint({0, 0, 2}) + glm::vec3(0, 10, 0), {0, -1, 0}}, hit));
  EXPECT_EQ(hit.object.Get(), part);
  EXPECT_NEAR(hit.point.y, part->GetTransform().Position().y + 0.5f, 1e-3f) << "half of a 0.5 box scaled by 2";
}

TEST(PhysicsRaycast, RingPartsAreHitWhereTheirMeshIs) {
  Runtime rt;
  InstallPhysics(rt);
  SceneObject* row = rt.CreateObject("row");
  row->GetTransform().SetPosition({0, 1, 0});
  MeshPtr mesh = physics_test::RingPartMesh(0.5f, 1.5f, 0.2f);
  for (int i = 0; i < 32; i += 2) {  // every other part: the rest are gaps
    SceneObject* part = rt.CreateObject("part " + std::to_string(i), row);
    part->GetTransform().SetLocalEulerAngles({0, 11.25f * float(i), 0});
    part->AddComponent<MeshCollider>()->SetMesh(mesh);
  }
  for (int i = 0; i < 32; ++i) {
    const float a = glm::radians(11.25f * (float(i) + 0.5f));
    RaycastHit hit;
    const bool found = Physics::Raycast({{std::sin(a), 5, std::cos(a)}, {0, -1, 0}}, hit);
    ASSERT_EQ(found, i % 2 == 0) << i;
    if (found) {
      EXPECT_EQ(hit.object->Name(), "part " + std::to_string(i));
      EXPECT_NEAR(hit.point.y, 1.1f, 2e-3f) << "the hull's surface is the mesh's, margin and all";
    }
  }
}

TEST(PhysicsRaycast, DestroyedDeactivatedAndDisabledCollidersAreNotHit) {
  Runtime rt;
  InstallPhysics(rt);
  SceneObject* top = Box(rt, "top", {0, 4, 0});
  SceneObject* middle = Box(rt, "middle", {0, 2, 0});
  SceneObject* bottom = Box(rt, "bottom", {0, 0, 0});
  auto nearest = [&] {
    RaycastHit hit;
    return Physics::Raycast(kDown, hit) ? hit.object->Name() : std::string("nothing");
  };
  EXPECT_EQ(nearest(), "top");
  rt.Destroy(top->GetComponent<BoxCollider>());
  EXPECT_EQ(nearest(), "middle") << "a collider being destroyed is out of the world at once";
  middle->SetActive(false);
  EXPECT_EQ(nearest(), "bottom");
  middle->SetActive(true);
  EXPECT_EQ(nearest(), "middle");
  middle->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(nearest(), "bottom");
  Step(rt);
  rt.Destroy(bottom);
  EXPECT_EQ(nearest(), "nothing");
}

TEST(PhysicsRaycast, ARayAtAColliderHitsItWhateverWasReparentedOrMovedBefore) {
  // tower -> row -> part, as a part breaks off the tower: each case changes parents and poses between two
  // looks of the physics world, and the collider must be where its transform is, never where it was.
  struct Scene {
    SceneObject* tower;
    SceneObject* row;
    SceneObject* part;
    SceneObject* other;  // a second root
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
  };
  auto turn = [](SceneObject* o, float degrees) { o->GetTransform().Rotate({0, 1, 0}, degrees); };
  auto nudge = [](SceneObject* o) { o->GetTransform().Translate({0.3f, 0, 0}, Space::World); };
  const Case cases[] = {
      {"broken off, then it and the tower move as often", [&](Scene& s) {
         s.part->SetParent(nullptr);
         turn(s.tower, 40);
         nudge(s.part);  // the part changed twice (reparent, move), as often as the tower
         turn(s.tower, 40);
       }},
      {"out and back while the tower turned", [&](Scene& s) {
         s.part->SetParent(nullptr);
         turn(s.tower, 30);
         turn(s.tower, 30);
         s.part->SetParent(s.row);
       }},
      {"moved to another root, both turning", [&](Scene& s) {
         s.part->SetParent(s.other);
         turn(s.tower, 25);
         turn(s.other, 25);
       }},
      {"its row moved to another root", [&](Scene& s) {
         s.row->SetParent(s.other);
         turn(s.tower, 50);
         turn(s.other, -20);
       }},
      {"its row slid while the tower turned", [&](Scene& s) {
         turn(s.tower, 35);
         nudge(s.row);  // only the row moved itself: the part below it moved within the tower
       }},
      {"broken off among more moves than the reparent log holds", [&](Scene& s) {
         s.part->SetParent(nullptr);
         for (int i = 0; i < 5000; ++i) s.other->SetParent(i % 2 ? nullptr : s.row);
         turn(s.tower, 45);
       }},
      {"the tower went under another object and back", [&](Scene& s) {
         s.tower->SetParent(s.other);
         turn(s.other, 60);
         s.tower->SetParent(nullptr);
       }},
  };
  for (const Case& c : cases) {
    for (bool stepFirst : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (stepFirst ? ", after a step" : ""));
      Runtime rt;
      InstallPhysics(rt);
      Scene s{};
      s.tower = rt.CreateObject("tower");
      s.row = rt.CreateObject("row", s.tower);
      s.row->GetTransform().SetLocalPosition({0, -1, 0});
      s.part = rt.CreateObject("part", s.row);
      s.part->GetTransform().SetLocalPosition({2, 0, 0});
      s.part->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
      s.other = rt.CreateObject("other");
      s.other->GetTransform().SetPosition({-3, 0, 1});
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast({{2, 10, 0}, {0, -1, 0}}, hit));
      if (stepFirst) Step(rt);
      // Where the part would be had it stayed fixed in the tower: where a stale copy would be.
      SceneObject* stale = rt.CreateObject("marker", s.tower);
      stale->GetTransform().SetPosition(s.part->GetTransform().Position());
      c.change(s);
      const glm::vec3 now = s.part->GetTransform().Position();
      ASSERT_TRUE(Physics::Raycast({now + glm::vec3(0, 10, 0), {0, -1, 0}}, hit));
      EXPECT_EQ(hit.object.Get(), s.part);
      EXPECT_NEAR(hit.distance, 9.8f, 0.01f);  // the top of the 0.4 box, within the ray test's tolerance
      const glm::vec3 ghost = stale->GetTransform().Position();
      if (glm::length(ghost - now) > 0.5f) {
        EXPECT_FALSE(Physics::Raycast({ghost + glm::vec3(0, 10, 0), {0, -1, 0}}, hit)) << "a ghost at " << ghost.x;
      }

      // A ball dropped onto the part lands on it, where it is now.
      SceneObject* ball = rt.CreateObject("ball");
      ball->GetTransform().SetPosition(now + glm::vec3(0, 1, 0));
      ball->AddComponent<SphereCollider>()->SetRadius(0.1f);
      ball->AddComponent<PhysicsBody>();
      auto* log = ball->AddComponent<physics_test::Recorder>();
      Step(rt, 40);
      EXPECT_EQ(log->Count("collision enter", "part"), 1);
    }
  }
}

TEST(PhysicsRaycast, LayerChangesAndBoundsAroundOthersDoNotHideTheNearestHit) {
  Runtime rt;
  InstallPhysics(rt);
  const int grab = Layers::Register("PhysicsTestGrab");
  // A ring row at y 1 with its hole over the origin: its bounds are crossed by a ray down the middle, which
  // must go on to the box under the hole; a box over a part must win over the part below it.
  SceneObject* row = rt.CreateObject("row");
  row->GetTransform().SetPosition({0, 1, 0});
  MeshPtr mesh = physics_test::RingPartMesh(0.5f, 1.5f, 0.2f);
  for (int i = 0; i < 32; ++i) {
    SceneObject* part = rt.CreateObject("part", row);
    part->GetTransform().SetLocalEulerAngles({0, 11.25f * float(i), 0});
    part->AddComponent<MeshCollider>()->SetMesh(mesh);
  }
  Box(rt, "under the hole", {0, -2, 0});
  SceneObject* above = Box(rt, "over a part", {1, 3, 0}, 0, row);
  above->GetTransform().SetLocalScale({0.2f, 0.2f, 0.2f});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kDown, hit));
  EXPECT_EQ(hit.object->Name(), "under the hole");
  ASSERT_TRUE(Physics::Raycast({{1, 10, 0}, {0, -1, 0}}, hit));
  EXPECT_EQ(hit.object->Name(), "over a part");
  EXPECT_NEAR(hit.point.y, 3.1f, 5e-3f);

  // A layer change alone (nothing moves) is seen by the next ray.
  EXPECT_FALSE(Physics::Raycast({{1, 10, 0}, {0, -1, 0}}, hit, 1u << grab));
  above->SetLayer(grab);
  ASSERT_TRUE(Physics::Raycast({{1, 10, 0}, {0, -1, 0}}, hit, 1u << grab));
  EXPECT_EQ(hit.object.Get(), above);
  ASSERT_TRUE(Physics::Raycast({{1, 10, 0}, {0, -1, 0}}, hit, 1u));
  EXPECT_EQ(hit.object->Name(), "part");
}

TEST(PhysicsRaycast, ATallColumnBuiltAtOnceIsFoundRowByRowAndAfterChanges) {
  // Hundreds of parts under one root in one frame, as a tower is built: every part is where it is, also
  // after some are removed, others added one by one, and the root turned.
  Runtime rt;
  InstallPhysics(rt);
  SceneObject* column = rt.CreateObject("column");
  std::vector<SceneObject*> rows;
  for (int i = 0; i < 400; ++i) {
    SceneObject* row = rt.CreateObject("row", column);
    row->GetTransform().SetLocalPosition({float(i % 3) * 2.0f, -2.0f * float(i), 0});
    row->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    row->AddComponent<BoxCollider>();
    rows.push_back(row);
  }
  auto hitAt = [&](const glm::vec3& p) -> SceneObject* {
    RaycastHit hit;
    return Physics::Raycast({p + glm::vec3(0, 0.9f, 0), {0, -1, 0}}, hit) && hit.distance < 1.0f ? hit.object.Get()
                                                                                                 : nullptr;
  };
  for (int i = 0; i < 400; i += 37) EXPECT_EQ(hitAt(rows[i]->GetTransform().Position()), rows[i]) << "row " << i;

  for (int i = 0; i < 400; i += 5) rt.Destroy(rows[i]->GetComponent<BoxCollider>());
  Step(rt);
  SceneObject* late = Box(rt, "late", {0, 5, 0}, 0, column);
  column->GetTransform().Rotate({0, 1, 0}, 90.0f);
  for (int i = 0; i < 400; i += 7) {
    const glm::vec3 p = rows[i]->GetTransform().Position();
    EXPECT_EQ(hitAt(p), i % 5 ? rows[i] : nullptr) << "row " << i;
  }
  EXPECT_EQ(hitAt(late->GetTransform().Position()), late);
}
