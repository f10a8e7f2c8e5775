/*
 * Checks which lifecycle hooks a component gets, and in what order, as its object is created,
 * switched on and off, and destroyed. A recording component appends a tagged entry to one global
 * list from its hooks, the tests drive a Runtime frame by frame, and the list is mostly compared
 * as a whole, so an extra or misplaced call fails as well as an absent one. The fixture empties
 * the list before each test, and tests that care only about later calls empty it again midway.
 * Small local components cover spawning, throwing and fixed steps.
 */
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// One list for all recorders, so the calls of several components stand in the order they were
// made.
std::vector<std::string> g_calls;

class Recorder : public Component {
  ENGINE_COMPONENT(Recorder)
 public:
  // The tag tells recorders apart: one added with "p" logs p.create, p.enable and so on.
  explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
  void OnCreate() override { g_calls.push_back(tag_ + ".create"); }
  void OnEnable() override { g_calls.push_back(tag_ + ".enable"); }
  void OnStart() override { g_calls.push_back(tag_ + ".start"); }
  void OnUpdate() override { g_calls.push_back(tag_ + ".update"); }
  void OnLateUpdate() override { g_calls.push_back(tag_ + ".late"); }
  void OnDisable() override { g_calls.push_back(tag_ + ".disable"); }
  void OnDestroy() override { g_calls.push_back(tag_ + ".destroy"); }
  std::string tag_;
};

struct LifecycleTest : ::testing::Test {
  // The list is global and outlives the fixture, so the entries of an earlier test have to go.
  void SetUp() override { g_calls.clear(); }
  Runtime rt;
};

TEST_F(LifecycleTest, RunsCreationEnableStartUpdateLateInOrder) {
  SceneObject* o = rt.CreateObject("a");
  o->AddComponent<Recorder>();
  rt.StepFrame(1.0f / 60);
  rt.StepFrame(1.0f / 60);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.update", "r.late",
                                                "r.update", "r.late"}));
}

TEST_F(LifecycleTest, InactiveObjectsGetNoCallsUntilActivated) {
  SceneObject* parent = rt.CreateObject("p");
  parent->SetActive(false);
  SceneObject* child = rt.CreateObject("c", parent);
  child->AddComponent<Recorder>();
  // Even OnCreate is held back while an ancestor is inactive, although the child's own flag stays
  // true.
  rt.RunFrames(3, 0.016f);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());

  parent->SetActive(true);
  rt.StepFrame(0.016f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.update", "r.late"}));
}

TEST_F(LifecycleTest, CreationHappensOnceAcrossActivationChanges) {
  SceneObject* o = rt.CreateObject("a");
  auto* r = o->AddComponent<Recorder>();
  rt.StepFrame(0.016f);
  g_calls.clear();
  // Each switch takes effect within its call, with no frame in between. The object gives one
  // disable and enable pair and the component another; a second r.create would show as an extra
  // entry.
  o->SetActive(false);
  o->SetActive(true);
  r->SetEnabled(false);
  rt.StepFrame(0.016f);  // disabled: no update
  r->SetEnabled(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"r.disable", "r.enable", "r.disable", "r.enable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndTakesChildren) {
  SceneObject* parent = rt.CreateObject("p");
  parent->AddComponent<Recorder>("p");
  SceneObject* child = rt.CreateObject("c", parent);
  child->AddComponent<Recorder>("c");
  // The raw pointer cannot be tested once the object is freed, so a weak handle watches it.
  Ref<SceneObject> childRef(child);
  rt.StepFrame(0.016f);
  g_calls.clear();

  rt.Destroy(parent);
  EXPECT_TRUE(childRef) << "still there until the end of the frame";
  EXPECT_TRUE(child->IsPendingDestroy());
  rt.StepFrame(0.016f);
  EXPECT_FALSE(childRef);
  // Each phase goes through parent and child before the next begins: both are disabled before
  // either gets OnDestroy.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.update", "c.update", "p.late", "c.late", "p.disable",
                                                "c.disable", "p.destroy", "c.destroy"}))
      << "a destroyed object still gets the rest of its frame";
  EXPECT_EQ(rt.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, NeverActivatedComponentIsDestroyedSilently) {
  SceneObject* o = rt.CreateObject("a");
  o->SetActive(false);
  o->AddComponent<Recorder>();
  // OnCreate has not run, so there is nothing for OnDisable or OnDestroy to undo and neither is
  // called.
  rt.Destroy(o);
  rt.StepFrame(0.016f);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Component {
    ENGINE_COMPONENT(Spawner)
   public:
    void OnUpdate() override {
      // Without the flag the next update would add another recorder and its calls would spoil the
      // second comparison.
      if (!done) Owner().AddComponent<Recorder>("late");
      done = true;
    }
    bool done = false;
  };
  rt.CreateObject("a")->AddComponent<Spawner>();
  rt.StepFrame(0.016f);
  // Create and enable come in the frame of the add, but start waits for the next one, and late
  // waits with it although this frame's late updates were still ahead.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.create", "late.enable"}));
  rt.StepFrame(0.016f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"late.create", "late.enable", "late.start", "late.update",
                                                "late.late"}));
}

TEST_F(LifecycleTest, ThrowingComponentIsLoggedAndOthersStillRun) {
  struct Thrower : Component {
    ENGINE_COMPONENT(Thrower)
   public:
    void OnUpdate() override { throw std::runtime_error("boom"); }
  };
  rt.CreateObject("t")->AddComponent<Thrower>();
  rt.CreateObject("a")->AddComponent<Recorder>();
  // Cleared so that the count covers only the frame below: one throw, one logged error.
  engine::log::Clear();
  rt.StepFrame(0.016f);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
  EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r.update"), g_calls.end());
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatorAndAreBounded) {
  struct Fixed : Component {
    ENGINE_COMPONENT(Fixed)
   public:
    void OnFixedUpdate() override { ++steps; }
    int steps = 0;
  };
  auto* f = rt.CreateObject("f")->AddComponent<Fixed>();
  // Fifty steps in one second make a step 0.02 s. A frame of 1/60 s is shorter than that, so some
  // frames run no step and the remainder is carried over.
  rt.RunFrames(60, 1.0f / 60);  // one second
  EXPECT_EQ(f->steps, 50);
  f->steps = 0;
  rt.StepFrame(5.0f);  // a long stall runs a bounded number of steps
  // Five seconds would be 250 steps of 0.02 s; the runtime stops at 8 for one frame.
  EXPECT_EQ(f->steps, 8);
}

TEST_F(LifecycleTest, GetComponentFindsBaseClasses) {
  struct Base : Component {
    ENGINE_COMPONENT(Base)
  };
  struct Derived : Base {
    ENGINE_COMPONENT(Derived)
  };
  SceneObject* o = rt.CreateObject("a");
  auto* d = o->AddComponent<Derived>();
  // Both lookups have to give the same instance, while an unrelated component class gives null.
  EXPECT_EQ(o->GetComponent<Base>(), d);
  EXPECT_EQ(o->GetComponent<Derived>(), d);
  EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
}

}  // namespace
