// Tearing hierarchies and scenes down while their own hooks change them: every object that is freed has had
// its hooks run and has left every server; enables and disables stay balanced; requests made during teardown
// are honoured.
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

using namespace engine;

namespace {

// Stands in for a server: registered components are read at the end of every frame, as a physics sync would.
std::set<Component*> g_registered;

// Counts its hooks and keeps itself in g_registered from enable to disable. Both the count and the
// set are updated before the test's callback runs, so a callback that switches, destroys or moves
// something, and the hooks nested inside it, find this component's own state up to date.
struct Probe : Component {
  ENGINE_COMPONENT(Probe)
 public:
  std::function<void(Probe&)> onEnable, onUpdate, onDisable, onDestroy;
  int creates = 0, enables = 0, disables = 0, destroys = 0, starts = 0, updates = 0;
  int touched = 0;  // written by the stand-in server
  void OnCreate() override { ++creates; }
  void OnEnable() override {
    ++enables;
    g_registered.insert(this);
    if (onEnable) onEnable(*this);
  }
  void OnStart() override { ++starts; }
  void OnUpdate() override {
    ++updates;
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override {
    ++disables;
    g_registered.erase(this);
    if (onDisable) onDisable(*this);
  }
  void OnDestroy() override {
    ++destroys;
    if (onDestroy) onDestroy(*this);
  }
};

struct StandInServer : Server {
  void EndFrame() override {
    // The cast holds because Probe is the only class here that puts itself in the set.
    for (Component* c : g_registered) ++static_cast<Probe*>(c)->touched;  // freed memory if one was left behind
  }
};

// Hook counts of an object that is gone, kept by the object's own OnDestroy/OnDisable.
struct Tally {
  int creates = 0, enables = 0, disables = 0, destroys = 0;
};

// Adds a probe whose counts are copied out to t whenever it is disabled or destroyed, so they can
// be read after the component has been freed. t is held by reference and has to outlive the probe.
Probe* AddTallied(SceneObject* o, Tally& t) {
  auto* p = o->AddComponent<Probe>();
  // Copies all four counts each time, so whichever of the two hooks runs last leaves the final
  // figures.
  auto copy = [&t](Probe& p) { t = {p.creates, p.enables, p.disables, p.destroys}; };
  p->onDisable = copy;
  p->onDestroy = copy;
  // Hooks that ran inside AddComponent came before the callbacks were set; this first copy takes
  // them in.
  t = {p->creates, p->enables, p->disables, p->destroys};
  return p;
}

struct TeardownTest : ::testing::Test {
  void SetUp() override {
    // Has to come before the first frame: EndFrame follows each pointer in the set, and one left
    // by an earlier test would point at a freed component.
    g_registered.clear();
    rt.AddServer<StandInServer>(std::make_unique<StandInServer>());
  }
  // The runtime goes later, with the fixture. A hook that runs then and erases itself from the
  // emptied set does no harm.
  void TearDown() override { g_registered.clear(); }
  Tally madeTally, wandererTally;  // before the runtime: hooks of objects it still holds write here
  Runtime rt;
};

// How a newcomer joins a hierarchy that is being destroyed.
enum class Join { CreatedInDisable, CreatedInDestroy, ReparentedInDisable, ReparentedInDestroy, CreatedUnderNewcomer };

// name becomes the end of the test's name, and bySceneSwitch tears the tree down by loading
// another scene instead of destroying its root.
struct JoinCase {
  const char* name;
  Join join;
  bool bySceneSwitch;
};

class JoinDyingHierarchy : public TeardownTest, public ::testing::WithParamInterface<JoinCase> {};

// A hook on a member of a dying tree brings a newcomer into that tree, by creating it or by moving
// it there. The newcomer has to be freed along with the tree, with its enables matched by disables
// and its creates by destroys, and must no longer be in the set that the server walks.
TEST_P(JoinDyingHierarchy, NewcomerIsTornDownWithItAndLeavesTheServer) {
  const JoinCase& k = GetParam();
  Ref<SceneObject> newcomer;
  SceneObject* bystander = rt.CreateObject("bystander");  // lives on; the reparented one comes from here
  // A scene switch would otherwise take the bystander, and the wanderer below it, along with the
  // old scene, and the last expectation needs the bystander alive.
  rt.DontDestroyOnLoad(bystander);

  SceneObject* root = rt.CreateObject("root");
  SceneObject* member = rt.CreateObject("member", root);
  auto* hooks = member->AddComponent<Probe>();
  SceneObject* wanderer = rt.CreateObject("wanderer", bystander);
  Probe* wandererProbe = AddTallied(wanderer, wandererTally);
  Ref<SceneObject> wandererRef(wanderer);
  const bool inDisable = k.join == Join::CreatedInDisable || k.join == Join::ReparentedInDisable;
  // Runs on a child of root, so the teardown of the tree has already begun when the newcomer
  // arrives. It refers to locals of this test and is called in the frames stepped below, while
  // they still exist.
  auto join = [&, member](Probe&) {
    switch (k.join) {
      case Join::CreatedInDisable:
      case Join::CreatedInDestroy: {
        SceneObject* made = rt.CreateObject("newcomer", member);
        AddTallied(made, madeTally);
        newcomer = made;
        break;
      }
      case Join::CreatedUnderNewcomer: {
        SceneObject* made = rt.CreateObject("newcomer", member);
        SceneObject* inner = rt.CreateObject("inner", made);
        // Only the grandchild is tallied: the teardown has to go on into what hangs below a
        // newcomer and not stop at the newcomer itself.
        AddTallied(inner, madeTally);
        newcomer = inner;
        break;
      }
      case Join::ReparentedInDisable:
      case Join::ReparentedInDestroy:
        wanderer->SetParent(member);
        newcomer = wanderer;
        break;
    }
  };
  (inDisable ? hooks->onDisable : hooks->onDestroy) = join;
  // Lets the tree run for a frame first, so that it is torn down from a settled, enabled state.
  rt.StepFrame(0.016f);

  if (k.bySceneSwitch) {
    // The builder makes nothing, so the load only removes what is not marked to survive. That
    // takes root down without a Destroy call on it.
    rt.Scenes().Register("next", [](Runtime&) {});
    rt.Scenes().LoadScene("next");
  } else {
    rt.Destroy(root);
  }
  // The teardown falls in the first frame; the second gives the server another walk over the set
  // after it.
  rt.RunFrames(2, 0.016f);

  const bool reparented = k.join == Join::ReparentedInDisable || k.join == Join::ReparentedInDestroy;
  const Tally& tally = reparented ? wandererTally : madeTally;
  // The raw id stays set after the target has gone, so it tells a hook that never ran from a
  // newcomer that was freed. Without this check an empty handle would pass the next line.
  ASSERT_TRUE(newcomer.RawId()) << "the hook ran";
  EXPECT_FALSE(newcomer) << "went with the hierarchy it joined";
  // In the two reparenting joins the wanderer is gone by now, so nothing is erased here and it has
  // to have left the set through its own OnDisable.
  if (wandererRef) g_registered.erase(wandererProbe);  // it stayed out of it, and registered
  EXPECT_TRUE(g_registered.empty()) << "a freed component is still registered";
  EXPECT_EQ(tally.enables, tally.disables);
  EXPECT_EQ(tally.creates, tally.destroys);
  EXPECT_TRUE(Ref<SceneObject>(bystander));
}

// The function at the end names each case after its first field; GoogleTest needs these names to
// be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoinDyingHierarchy,
    ::testing::Values(JoinCase{"CreatedInDisable", Join::CreatedInDisable, false},
                      JoinCase{"CreatedInDestroy", Join::CreatedInDestroy, false},
                      JoinCase{"ReparentedInDisable", Join::ReparentedInDisable, false},
                      JoinCase{"ReparentedInDestroy", Join::ReparentedInDestroy, false},
                      JoinCase{"CreatedUnderNewcomer", Join::CreatedUnderNewcomer, false},
                      JoinCase{"SceneCreatedInDestroy", Join::CreatedInDestroy, true},
                      JoinCase{"SceneReparentedInDisable", Join::ReparentedInDisable, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TeardownTest, ChildDetachedDuringItsParentsTeardownLivesOn) {
  // Both rounds share one runtime. The child is destroyed at the end of the first, so the second
  // does not meet its leftovers.
  for (bool inDestroy : {false, true}) {
    SCOPED_TRACE(inDestroy ? "detached in OnDestroy" : "detached in OnDisable");
    SceneObject* parent = rt.CreateObject("parent");
    SceneObject* child = rt.CreateObject("child", parent);
    auto* kid = child->AddComponent<Probe>();
    auto* p = parent->AddComponent<Probe>();
    (inDestroy ? p->onDestroy : p->onDisable) = [child](Probe&) { child->SetParent(nullptr); };
    Ref<SceneObject> childRef(child);
    rt.StepFrame(0.016f);

    rt.Destroy(parent);
    rt.StepFrame(0.016f);
    // Stops the test here if the child has gone, because the lines below read child and kid
    // through raw pointers.
    ASSERT_TRUE(childRef);
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_FALSE(child->IsPendingDestroy());
    EXPECT_FALSE(kid->IsPendingDestroy());
    EXPECT_TRUE(child->ActiveInHierarchy());
    EXPECT_TRUE(kid->IsActiveAndEnabled());
    // The detach may switch the child off and on again, so the exact counts are left open: 1 and 0
    // would do, and so would 2 and 1. One enable without its disable means it is on.
    EXPECT_EQ(kid->enables, kid->disables + 1);
    EXPECT_EQ(kid->destroys, 0);
    const int updates = kid->updates;
    rt.StepFrame(0.016f);
    EXPECT_EQ(kid->updates, updates + 1) << "updated like any other object";

    Tally t;
    // kid is freed together with the child, so the count is copied out while the hook runs.
    kid->onDestroy = [&t](Probe& k) { t.destroys = k.destroys; };
    rt.Destroy(child);
    rt.StepFrame(0.016f);
    EXPECT_FALSE(childRef) << "and destroyable";
    EXPECT_EQ(t.destroys, 1);
  }
  EXPECT_TRUE(g_registered.empty());
}

TEST_F(TeardownTest, ChildDestroyedOnItsOwnWhileDetachedFromADyingParentGoes) {
  // Both asked to go; the child leaves its parent in the parent's OnDestroy: its own request still holds.
  SceneObject* parent = rt.CreateObject("parent");
  SceneObject* child = rt.CreateObject("child", parent);
  child->AddComponent<Probe>();
  parent->AddComponent<Probe>()->onDestroy = [child](Probe&) { child->SetParent(nullptr); };
  Ref<SceneObject> childRef(child);
  rt.StepFrame(0.016f);
  rt.Destroy(parent);
  // The child already counts as pending through its parent, as Destroy marks the whole tree at
  // once. This call still has to be kept as a request of its own, or the detach would cancel it.
  rt.Destroy(child);
  rt.StepFrame(0.016f);
  EXPECT_FALSE(childRef);
  EXPECT_TRUE(g_registered.empty());
}

TEST_F(TeardownTest, ChildAskedToGoDuringItsParentsTeardownAndDetachedGoes) {
  // The parent's own hooks take the child out and destroy it, in either order: the request is not lost to
  // the child living on because it left the dying hierarchy.
  for (bool inDestroy : {false, true})
    for (bool destroyFirst : {false, true}) {
      SCOPED_TRACE(std::string(inDestroy ? "in OnDestroy" : "in OnDisable") +
                   (destroyFirst ? ", destroyed then detached" : ", detached then destroyed"));
      SceneObject* parent = rt.CreateObject("parent");
      SceneObject* child = rt.CreateObject("child", parent);
      Tally t;
      AddTallied(child, t);
      auto* p = parent->AddComponent<Probe>();
      (inDestroy ? p->onDestroy : p->onDisable) = [this, child, destroyFirst](Probe&) {
        // Destroyed first, the child is still part of the dying tree and already due to go with
        // it. Detached first, it has just left that tree and has to be marked anew.
        if (destroyFirst) rt.Destroy(child);
        child->SetParent(nullptr);
        if (!destroyFirst) rt.Destroy(child);
      };
      Ref<SceneObject> childRef(child);
      rt.StepFrame(0.016f);
      rt.Destroy(parent);
      rt.StepFrame(0.016f);
      EXPECT_FALSE(childRef);
      // Exactly one, although there were two reasons to go: the parent's teardown and the child's
      // own request.
      EXPECT_EQ(t.destroys, 1);
      EXPECT_EQ(t.enables, t.disables);
    }
  EXPECT_TRUE(g_registered.empty());
}

// Two pieces of work are open when the scene goes: the first start of a persistent object made in
// that same frame, and a Destroy called from a hook of the teardown itself. Neither may be lost
// with the old scene.
TEST_F(TeardownTest, SceneSwitchKeepsWorkPendingInItsFrame) {
  rt.Scenes().Register("next", [](Runtime&) {});
  SceneObject* doomed = rt.CreateObject("doomed keeper");
  rt.DontDestroyOnLoad(doomed);
  Ref<SceneObject> doomedRef(doomed);
  Probe* keeper = nullptr;
  auto* asker = rt.CreateObject("asker")->AddComponent<Probe>();
  rt.StepFrame(0.016f);
  // Runs only once, because the load it asks for takes the asker down at the end of that frame.
  asker->onUpdate = [&](Probe&) {
    // A persistent object made in the frame the load is asked for, after that frame's starts have run.
    SceneObject* made = rt.CreateObject("keeper");
    rt.DontDestroyOnLoad(made);
    keeper = made->AddComponent<Probe>();
    rt.Scenes().LoadScene("next");
  };
  int asked = 0;
  asker->onDestroy = [&](Probe&) {  // a Destroy asked from a teardown OnDestroy
    ++asked;
    rt.Destroy(doomedRef.Get());
  };
  rt.RunFrames(3, 0.016f);
  ASSERT_NE(keeper, nullptr);
  // Made during the updates, the keeper had missed the starts of its own frame; it gets its single
  // start in a frame after the switch.
  EXPECT_EQ(keeper->starts, 1);
  EXPECT_GE(keeper->updates, 1);
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(doomedRef) << "the Destroy asked during teardown is honoured, not dropped nor refused";
  // Only the keeper is left: the asker went with its scene, and the doomed object by the Destroy
  // called from the asker's OnDestroy.
  EXPECT_EQ(rt.ObjectCount(), 1u);
}

// ---------------------------------------------------------------- activation that feeds back on itself

enum class Loop { SelfActivation, TwoObjects, SelfEnable };

class ActivationLoop : public TeardownTest, public ::testing::WithParamInterface<Loop> {};

// Hooks that undo each other's switch would call one another without end. The runtime has to cut
// this short and log an error. Where it stops is left open; the test asks only that the counts and
// the set agree with the state it stopped in.
TEST_P(ActivationLoop, IsStoppedAndLoggedWithHooksBalanced) {
  SceneObject* a = rt.CreateObject("a");
  SceneObject* b = rt.CreateObject("b");
  auto* pa = a->AddComponent<Probe>();
  auto* pb = b->AddComponent<Probe>();
  switch (GetParam()) {
    case Loop::SelfActivation:
      // Enabling switches the object off and disabling switches it on, so neither state can last.
      pa->onEnable = [a](Probe&) { a->SetActive(false); };
      pa->onDisable = [a](Probe&) { a->SetActive(true); };
      break;
    case Loop::TwoObjects:
      // Each object flips the other whenever it changes itself: a flips b, b flips a, and so on.
      // The loop shows only across the two objects, as neither touches itself directly.
      pa->onEnable = [b](Probe&) { b->SetActive(!b->ActiveSelf()); };
      pb->onEnable = [a](Probe&) { a->SetActive(!a->ActiveSelf()); };
      pa->onDisable = [b](Probe&) { b->SetActive(!b->ActiveSelf()); };
      pb->onDisable = [a](Probe&) { a->SetActive(!a->ActiveSelf()); };
      break;
    case Loop::SelfEnable:
      // The same loop as the first case, but through the component's own flag while its object
      // stays active.
      pa->onEnable = [](Probe& p) { p.SetEnabled(false); };
      pa->onDisable = [](Probe& p) { p.SetEnabled(true); };
      break;
  }
  log::Clear();
  if (GetParam() == Loop::SelfEnable) {
    // The probe is already on, as it was added before the callbacks were set, so switching it off
    // is the first change that fires one.
    pa->SetEnabled(false);
    pa->SetEnabled(true);
  } else {
    a->SetActive(false);
    a->SetActive(true);
  }
  EXPECT_GE(log::CountAtLeast(spdlog::level::err), 1u);
  for (Probe* p : {pa, pb}) {
    // Holds for either end state: on means one enable is still open, off means none is. Five
    // enables and four disables would be right only for a probe that is on.
    EXPECT_EQ(p->enables - p->disables, p->IsActiveAndEnabled() ? 1 : 0);
    EXPECT_EQ(g_registered.count(p) != 0, p->IsActiveAndEnabled());
  }
  rt.RunFrames(2, 0.016f);  // the frame goes on
}

INSTANTIATE_TEST_SUITE_P(Cases, ActivationLoop,
                         ::testing::Values(Loop::SelfActivation, Loop::TwoObjects, Loop::SelfEnable));

// ---------------------------------------------------------------- routine frames die with their component

struct Looper;
// A local of the routine whose destructor writes to its component, as a scope guard would.
struct TouchOnExit {
  Looper* owner;
  // owner may point at a freed component when the destructor runs, so the id is kept to find that
  // out without touching it.
  ObjectId id;
  // Defined below Looper, because it writes to a member of a type that is only declared at this
  // point.
  ~TouchOnExit();
};

// Global, since a frame that outlives its component has no component left to count on. Each
// RoutineFrame case sets it back to 0.
int g_framesDestroyedAfterOwner = 0;

struct Looper : Component {
  ENGINE_COMPONENT(Looper)
 public:
  int exits = 0;
  RoutineHandle handle;
  Routine Loop() {
    // Lives in the coroutine frame. The loop has no end of its own, so the guard's destructor runs
    // only when the frame is destroyed from outside.
    TouchOnExit guard{this, Id()};
    for (;;) co_await NextFrame{};
  }
};

TouchOnExit::~TouchOnExit() {
  // A failed lookup means the component went first: that is counted, and the return keeps owner
  // from being followed.
  if (!registry::Lookup(id)) {
    ++g_framesDestroyedAfterOwner;
    return;
  }
  ++owner->exits;
}

enum class End { StopThenDestroyComponent, DestroyObject, DeactivateThenDestroy, SceneSwitch, StopOnly };

class RoutineFrame : public TeardownTest, public ::testing::WithParamInterface<End> {};

// Ends the routine in one of several ways and then reads the global count, which stays 0 only if
// the frame's destructor found its component still registered. Where the component is alive right
// after the routine has ended, exits is checked too and has to be 1 at once, with no frame in
// between.
TEST_P(RoutineFrame, IsDestroyedBeforeItsComponent) {
  g_framesDestroyedAfterOwner = 0;
  rt.Scenes().Register("next", [](Runtime&) {});
  SceneObject* o = rt.CreateObject("o");
  auto* l = o->AddComponent<Looper>();
  l->handle = l->StartRoutine(l->Loop());
  rt.StepFrame(0.016f);
  switch (GetParam()) {
    case End::StopThenDestroyComponent:
      l->StopRoutine(l->handle);
      EXPECT_EQ(l->exits, 1) << "stopping ends the frame at once";
      rt.Destroy(l);
      break;
    case End::DestroyObject: rt.Destroy(o); break;
    case End::DeactivateThenDestroy:
      // Deactivation alone ends the routine, so its frame is gone before the Destroy below is even
      // asked for.
      o->SetActive(false);
      EXPECT_EQ(l->exits, 1);
      rt.Destroy(o);
      break;
    case End::SceneSwitch: rt.Scenes().LoadScene("next"); break;
    case End::StopOnly:
      l->StopRoutine(l->handle);
      EXPECT_EQ(l->exits, 1);
      break;
  }
  rt.RunFrames(3, 0.016f);
  EXPECT_EQ(g_framesDestroyedAfterOwner, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoutineFrame,
                         ::testing::Values(End::StopThenDestroyComponent, End::DestroyObject,
                                           End::DeactivateThenDestroy, End::SceneSwitch, End::StopOnly));

// A routine ends itself from inside its own body, by its handle or by switching its object off.
// Its frame cannot be freed while it is running, so it goes on to the next co_await and is not
// resumed from there.
TEST_F(TeardownTest, RoutineStoppingItselfOrItsObjectEndsCleanly) {
  struct SelfStopper : Component {
    ENGINE_COMPONENT(SelfStopper)
   public:
    RoutineHandle handle;
    int after = 0;
    Routine Run(bool deactivate) {
      // The first part of the routine runs inside StartRoutine. This wait lets that call return,
      // so handle has been assigned by the time StopRoutine uses it.
      co_await NextFrame{};
      if (deactivate) Owner().SetActive(false);
      else StopRoutine(handle);
      ++after;  // the frame is still running: it must not have been freed under us
      co_await NextFrame{};
      // Not reached, as the routine was ended before the wait above. A resume would make the count
      // 2.
      ++after;
    }
  };
  for (bool deactivate : {false, true}) {
    auto* s = rt.CreateObject("s")->AddComponent<SelfStopper>();
    s->handle = s->StartRoutine(s->Run(deactivate));
    // Four frames are enough to pass both waits, so a routine that was still alive would have gone
    // on to the second count.
    rt.RunFrames(4, 0.016f);
    EXPECT_EQ(s->after, 1);
  }
}

}  // namespace
