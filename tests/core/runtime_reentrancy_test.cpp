// Components that change the scene from inside their own hooks.
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Lets a test put code inside a hook without a component type of its own. A counter goes up before
// its callback runs, so a callback sees updates == 1 on the first update.
struct Hooks : Component {
  ENGINE_COMPONENT(Hooks)
 public:
  std::function<void(Hooks&)> onEnable, onUpdate, onDisable, onDestroy;
  int enables = 0, disables = 0, updates = 0;
  void OnEnable() override {
    ++enables;
    if (onEnable) onEnable(*this);
  }
  void OnUpdate() override {
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override {
    ++disables;
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override {
    if (onDestroy) onDestroy(*this);
  }
};

TEST(Reentrancy, DeactivatingTheParentFromAChildsEnableLeavesBothDisabled) {
  Runtime rt;
  SceneObject* parent = rt.CreateObject("parent");
  parent->SetActive(false);
  SceneObject* child = rt.CreateObject("child", parent);
  auto* h = child->AddComponent<Hooks>();
  // Runs inside the SetActive(true) below, while the parent is still being activated. The nested
  // call has to win and close the enable with exactly one disable.
  h->onEnable = [parent](Hooks&) { parent->SetActive(false); };
  parent->SetActive(true);
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_EQ(h->enables, 1);
  EXPECT_EQ(h->disables, 1);
  EXPECT_FALSE(h->IsActiveAndEnabled());
}

TEST(Reentrancy, ObjectsDestroyedAndCreatedDuringUpdatesAndDestruction) {
  Runtime rt;
  SceneObject* victim = rt.CreateObject("victim");
  auto* v = victim->AddComponent<Hooks>();
  // Made while its creator is being destroyed; it has to outlast that pass and be found
  // afterwards.
  v->onDestroy = [&rt](Hooks&) { rt.CreateObject("made while dying"); };
  auto* killer = rt.CreateObject("killer")->AddComponent<Hooks>();
  killer->onUpdate = [&rt, victim](Hooks& self) {
    // Only on the first update: the victim is freed at the end of that frame, and the captured
    // pointer must not be used after it.
    if (self.updates == 1) {
      rt.Destroy(victim);
      rt.Destroy(victim);  // twice is once
    }
  };
  rt.RunFrames(3, 0.016f);
  EXPECT_EQ(rt.Find("victim"), nullptr);
  EXPECT_NE(rt.Find("made while dying"), nullptr);
}

TEST(Reentrancy, SceneSwitchDuringItsOwnBuildersFirstFrameAndTeardown) {
  Runtime rt;
  int builds = 0;
  rt.Scenes().Register("A", [&](Runtime& r) {
    ++builds;
    auto* h = r.CreateObject("a")->AddComponent<Hooks>();
    // Asks for the scene again while being torn down: must not loop within the frame.
    h->onDisable = [&r](Hooks&) { r.Scenes().LoadScene("A"); };
  });
  rt.Scenes().LoadScene("A");
  rt.StepFrame(0.016f);
  EXPECT_EQ(builds, 1);
  rt.Scenes().LoadScene("a");
  // From here on each teardown asks for the next load, and one frame serves one load: two builds
  // now, three after the next frame.
  rt.StepFrame(0.016f);
  EXPECT_EQ(builds, 2);
  rt.StepFrame(0.016f);  // the request made during teardown runs one frame later
  EXPECT_EQ(builds, 3);
}

TEST(Reentrancy, DestroyingAComponentFromAnotherComponentsUpdate) {
  Runtime rt;
  SceneObject* o = rt.CreateObject("o");
  auto* a = o->AddComponent<Hooks>();
  auto* b = o->AddComponent<Hooks>();
  Ref<Hooks> bRef(b);
  a->onUpdate = [&rt, bRef](Hooks&) {
    // The handle reads null once b has gone at the end of the first frame, so the second and third
    // updates do nothing. A raw pointer would dangle there.
    if (Hooks* target = bRef.Get()) rt.Destroy(target);
  };
  rt.RunFrames(3, 0.016f);
  EXPECT_FALSE(bRef);
  EXPECT_EQ(o->GetComponents<Hooks>().size(), 1u);
  EXPECT_EQ(a->updates, 3);
}

}  // namespace
