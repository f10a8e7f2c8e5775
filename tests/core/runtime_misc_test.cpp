/*
 * Checks the services around the object model: routines and delayed calls, events, random numbers,
 * scene loading and transforms. Tests that need a Runtime or an Event build their own, so no state
 * passes between them. Time moves on only when a test steps frames, which makes delays and frame
 * numbers repeatable. Scene loads take effect at the end of a frame, so those tests step once
 * before they look at the result.
 */
#include "platform/core/Event.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Flasher : Component {
  ENGINE_COMPONENT(Flasher)
 public:
  std::vector<std::pair<std::string, int64_t>> log;
  RoutineHandle handle;
  // Logs the frame number at the start and after each wait, so a test can tell both how far the
  // routine got and when.
  Routine Flash() {
    log.push_back({"begin", Runtime::Current().Time().frameCount});
    co_await WaitSeconds{0.5f};
    log.push_back({"half", Runtime::Current().Time().frameCount});
    co_await NextFrame{};
    log.push_back({"next", Runtime::Current().Time().frameCount});
  }
};

TEST(Routines, WaitSecondsThenAFrame) {
  Runtime rt;
  auto* f = rt.CreateObject("f")->AddComponent<Flasher>();
  // The routine runs up to its first co_await inside StartRoutine, so "begin" is logged before
  // handle is assigned.
  f->handle = f->StartRoutine(f->Flash());
  ASSERT_EQ(f->log.size(), 1u) << "runs to its first wait at once";
  rt.RunFrames(60, 0.1f);
  ASSERT_EQ(f->log.size(), 3u);
  // Frames are counted from 0: with steps of 0.1 s the fifth frame has number 4, and NextFrame
  // resumes in number 5.
  EXPECT_EQ(f->log[1].second, 4) << "time reaches 0.5 s on the fifth frame";
  EXPECT_EQ(f->log[2].second, 5);
}

TEST(Routines, StopByHandleAndEndWithComponentOrDeactivation) {
  Runtime rt;
  SceneObject* o = rt.CreateObject("f");
  auto* f = o->AddComponent<Flasher>();
  f->handle = f->StartRoutine(f->Flash());
  f->StopRoutine(f->handle);
  rt.RunFrames(10, 0.1f);
  // Ten frames make 1 s, well past the 0.5 s wait, yet only "begin" is there.
  EXPECT_EQ(f->log.size(), 1u);

  f->handle = f->StartRoutine(f->Flash());
  o->SetActive(false);
  o->SetActive(true);
  rt.RunFrames(10, 0.1f);
  // Just one more "begin" than before: switching the object on again does not bring the routine
  // back.
  EXPECT_EQ(f->log.size(), 2u) << "deactivation ends routines";

  f->StartRoutine(f->Flash());
  rt.Destroy(o);
  rt.RunFrames(10, 0.1f);  // must not resume a routine of a destroyed component
}

TEST(ScheduledCalls, RunAfterTheirDelayAndEndWithTheirComponent) {
  Runtime rt;
  SceneObject* o = rt.CreateObject("f");
  auto* f = o->AddComponent<Flasher>();
  int calls = 0;
  // Due at 0.25 s: still waiting after two frames, at 0.2 s, and called in the third, at 0.3 s.
  f->Invoke([&] { ++calls; }, 0.25f);
  rt.RunFrames(2, 0.1f);
  EXPECT_EQ(calls, 0);
  rt.RunFrames(1, 0.1f);
  EXPECT_EQ(calls, 1);
  f->Invoke([&] { ++calls; }, 0.15f);  // due after the frame that destroys its component
  rt.Destroy(o);
  // Five frames cover 0.5 s, so a call that outlived its component would bring the count to 2.
  rt.RunFrames(5, 0.1f);
  EXPECT_EQ(calls, 1);
}

struct Listener {
  std::vector<int>* out;
  int id;
  // Packs listener and value into one number: id 2 with value 7 gives 207.
  void OnValue(int v) { out->push_back(id * 100 + v); }
  int Answer() { return id; }
};

TEST(Events, RaiseInOrderAndUnsubscribeExactlyThatHandler) {
  Event<void(int)> e;
  std::vector<int> out;
  Listener a{&out, 1}, b{&out, 2};
  e.Subscribe<&Listener::OnValue>(&a);
  e.Subscribe<&Listener::OnValue>(&b);
  e.Raise(7);
  e.Unsubscribe<&Listener::OnValue>(&a);
  e.Unsubscribe<&Listener::OnValue>(&a);  // a second removal removes nothing else
  e.Raise(8);
  EXPECT_EQ(out, (std::vector<int>{107, 207, 208}));
}

TEST(Events, QueryReturnsLastHandlerOrNothing) {
  Event<int()> q;
  // Raise on a query gives an optional, so having no handler can be told from a handler that
  // returned 0.
  EXPECT_FALSE(q.Raise().has_value());
  std::vector<int> out;
  Listener a{&out, 1}, b{&out, 2};
  q.Subscribe<&Listener::Answer>(&a);
  q.Subscribe<&Listener::Answer>(&b);
  EXPECT_EQ(q.Raise(), 2);
}

TEST(Events, HandlersComingAndGoingDuringARaise) {
  Event<void()> e;
  std::vector<std::string> calls;
  // Declared ahead of the lambdas that capture them by reference. second gets its value when its
  // own Subscribe returns, which is before the raise that uses it.
  SubscriptionId second, added;
  e.Subscribe([&] {
    calls.push_back("first");
    e.Unsubscribe(second);                                        // removed before its turn: not called
    added = e.Subscribe([&] { calls.push_back("added"); });     // waits for the next raise
  });
  second = e.Subscribe([&] { calls.push_back("second"); });
  e.Subscribe([&] { calls.push_back("third"); });
  e.Raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

// A handler raising its own event again: removals made by the inner raise hold for the outer one, and
// the list is swept only once both have finished.
TEST(Events, NestedRaisesSeeRemovalsAndSweepAfterwards) {
  Event<void(int)> e;
  std::vector<std::string> calls;
  SubscriptionId last;
  e.Subscribe([&](int depth) {
    calls.push_back("first@" + std::to_string(depth));
    if (depth == 0) {
      e.Raise(1);
      EXPECT_EQ(e.Count(), 2u) << "the removal counts at once";
    }
  });
  e.Subscribe([&](int depth) {
    calls.push_back("second@" + std::to_string(depth));
    if (depth == 1) e.Unsubscribe(last);
  });
  last = e.Subscribe([&](int depth) { calls.push_back("last@" + std::to_string(depth)); });
  e.Raise(0);
  // Raise(0) enters the first handler, which raises 1 before the second handler has seen depth 0.
  // The inner pass removes the last handler before reaching it, so it is absent at both depths,
  // and then the outer pass goes on with second@0.
  EXPECT_EQ(calls, (std::vector<std::string>{"first@0", "first@1", "second@1", "second@0"}));
  calls.clear();
  // Depth 2 takes neither branch, so this raise changes nothing and shows the list as the sweep
  // left it.
  e.Raise(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first@2", "second@2"}));
  EXPECT_EQ(e.Count(), 2u);
}

TEST(SharedRandom, DeterministicWithInclusiveAndExclusiveRanges) {
  Random a(42), b(42);
  for (int i = 0; i < 20000; ++i) {
    // The integer range leaves out its upper end, so this gives 3, 4 or 5; the float range below
    // may reach its own.
    const int32_t v = a.Range(3, 6);
    EXPECT_EQ(v, b.Range(3, 6));
    EXPECT_GE(v, 3);
    EXPECT_LT(v, 6);
    const float f = a.Range(-1.0f, 1.0f);
    // The result is dropped, but the draw keeps b level with a. Without it the next integer
    // comparison would set different draws side by side.
    b.Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);
  }
  EXPECT_EQ(a.Range(5, 5), 5);
  // An empty or reversed range gives back its first argument: 5 for (5, 5) and 9 for (9, 2).
  EXPECT_EQ(a.Range(9, 2), 9);
  // INT32_MAX - INT32_MIN is 2^32 - 1, more than an int32_t can hold, so this is the widest range
  // a caller can ask for.
  EXPECT_EQ(a.Range(INT32_MIN, INT32_MAX) >= INT32_MIN, true);
}

struct Marker : Component {
  ENGINE_COMPONENT(Marker)
};

TEST(Scenes, NamesIgnoreCaseAndLoadsReplaceTheScene) {
  Runtime rt;
  int builds = 0;
  rt.Scenes().Register("GamePlay", [&](Runtime& r) {
    ++builds;
    r.CreateObject("level")->AddComponent<Marker>();
  });
  SceneObject* keeper = rt.CreateObject("keeper");
  rt.DontDestroyOnLoad(keeper);
  rt.CreateObject("old");

  // Written in another case than the registration; the active name read below is the registered
  // spelling.
  rt.Scenes().LoadScene("Gameplay");
  EXPECT_EQ(builds, 0) << "loads take effect at the end of the frame";
  rt.StepFrame(0.016f);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(rt.Scenes().ActiveSceneName(), "GamePlay");
  EXPECT_NE(rt.Find("keeper"), nullptr);
  EXPECT_EQ(rt.Find("old"), nullptr);
  EXPECT_NE(rt.Find("level"), nullptr);

  // Loading the scene that is already active is not skipped: the old level goes and the builder
  // runs again.
  rt.Scenes().LoadScene("GAMEPLAY");
  rt.StepFrame(0.016f);
  EXPECT_EQ(builds, 2);
  // No tag was set on these objects, so this counts all that are alive. A third one would be the
  // level of the first load.
  EXPECT_EQ(rt.FindWithTag("Untagged").size(), 2u) << "keeper and the new level only";
}

TEST(Scenes, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  Runtime rt;
  rt.Scenes().Register("Next", [](Runtime& r) { r.CreateObject("next"); });
  auto load = rt.Scenes().LoadSceneAsync("next");
  ASSERT_TRUE(load);
  load->allowSceneActivation = false;
  rt.RunFrames(10, 0.016f);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->isDone);
  EXPECT_EQ(rt.Find("next"), nullptr);
  // The flag alone does nothing until a frame runs; that frame builds the scene and finishes the
  // load.
  load->allowSceneActivation = true;
  rt.StepFrame(0.016f);
  EXPECT_TRUE(load->isDone);
  EXPECT_NE(rt.Find("next"), nullptr);
  // An unregistered name gives null, so callers have to test the result before using it.
  EXPECT_EQ(rt.Scenes().LoadSceneAsync("missing"), nullptr);
}

TEST(Transforms, EulerAnglesComposeZThenXThenYAndReadInRange) {
  Runtime rt;
  Transform& t = rt.CreateObject("t")->GetTransform();
  t.SetEulerAngles({0, 90, 0});
  // Forward is +z before any turn: 90 degrees about y takes it to +x, and 90 about x takes it to
  // -y.
  EXPECT_NEAR(t.Forward().x, 1.0f, 1e-5f);
  t.SetEulerAngles({90, 0, 0});
  EXPECT_NEAR(t.Forward().y, -1.0f, 1e-5f);
  // Reading wraps each angle into 0 to 360: -30 gives 330, -45 gives 315 and 370 gives 10.
  t.SetEulerAngles({-30, -45, 370});
  const glm::vec3 e = t.EulerAngles();
  EXPECT_NEAR(e.x, 330.0f, 1e-3f);
  EXPECT_NEAR(e.y, 315.0f, 1e-3f);
  EXPECT_NEAR(e.z, 10.0f, 1e-3f);
}

TEST(Transforms, ReparentKeepsWorldPoseOrLocalPose) {
  Runtime rt;
  SceneObject* parent = rt.CreateObject("p");
  parent->GetTransform().SetPosition({5, 0, 0});
  parent->GetTransform().SetEulerAngles({0, 90, 0});
  SceneObject* child = rt.CreateObject("c");
  child->GetTransform().SetPosition({5, 0, 1});
  // With true the world pose is kept. The child lies one unit along world +z from the parent,
  // whose own +x points along world -z after the 90 degree turn, so the offset becomes local x =
  // -1.
  child->SetParent(parent, true);
  EXPECT_NEAR(child->GetTransform().Position().z, 1.0f, 1e-5f);
  EXPECT_NEAR(child->GetTransform().LocalPosition().x, -1.0f, 1e-5f);
  SceneObject* other = rt.CreateObject("o");
  other->GetTransform().SetLocalPosition({0, 0, 1});
  other->SetParent(parent, false);
  // With false the local position (0, 0, 1) is kept and read in the parent's axes. The parent's +z
  // points along world +x, so world x is 5 + 1 = 6.
  EXPECT_NEAR(other->GetTransform().Position().x, 6.0f, 1e-5f);
  EXPECT_EQ(other->GetTransform().GetSiblingIndex(), 1);
  other->GetTransform().SetAsFirstSibling();
  EXPECT_EQ(other->GetTransform().GetSiblingIndex(), 0);
}

}  // namespace
