// Colliders of objects that join a hierarchy while it is torn down leave the physics server with it.
#include "physics_test_util.h"

#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

using namespace engine;
using physics_test::Step;

namespace {

struct OnTeardown : Component {
  ENGINE_COMPONENT(OnTeardown)
 public:
  std::function<void()> onDisable, onDestroy;
  void OnDisable() override {
    if (onDisable) onDisable();
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy();
  }
};

const Ray kDown{{0, 10, 0}, {0, -1, 0}};

}  // namespace

TEST(PhysicsTeardown, CollidersJoiningADyingHierarchyLeaveTheServer) {
  for (bool reparent : {false, true}) {
    SCOPED_TRACE(reparent ? "reparented in OnDisable" : "created in OnDestroy");
    Runtime rt;
    InstallPhysics(rt);
    SceneObject* group = rt.CreateObject("group");
    SceneObject* part = rt.CreateObject("part", group);
    part->GetTransform().SetPosition({5, 0, 0});
    part->AddComponent<BoxCollider>();
    SceneObject* loose = rt.CreateObject("loose");  // under the ray until it joins the group
    loose->GetTransform().SetPosition({reparent ? 0.0f : -5.0f, 0, 0});
    loose->AddComponent<BoxCollider>();
    auto* hooks = part->AddComponent<OnTeardown>();
    if (reparent) {
      hooks->onDisable = [loose, group] { loose->SetParent(group); };
    } else {
      hooks->onDestroy = [&rt, group] { rt.CreateObject("late", group)->AddComponent<BoxCollider>(); };
    }
    Step(rt);
    RaycastHit hit;
    EXPECT_EQ(Physics::Raycast(kDown, hit), reparent);

    rt.Destroy(group);
    Step(rt, 3);  // the physics sync after the teardown must not reach a freed collider
    EXPECT_FALSE(Physics::Raycast(kDown, hit)) << "nothing is left under the ray";
  }
}
