// Callbacks, pausing, killing and the death of targets.
#include "platform/core/Log.h"
#include "tween_fixture.h"

#include <vector>

using namespace engine;
using motion_test::kFrame;
using motion_test::TweenTest;

namespace {

// A component with a float the generic tweens animate.
struct Gauge : Component {
  ENGINE_COMPONENT(Gauge)
 public:
  float value = 0;
  int writes = 0;
};

Tween TweenGauge(Gauge& g, float end, float seconds) {
  return tween::To(g, [](Gauge& x) { return x.value; },
                   [](Gauge& x, float v) {
                     x.value = v;
                     ++x.writes;
                   },
                   end, seconds);
}

}  // namespace

TEST_F(TweenTest, CompletionCallbackCanStartTheNextTween) {
  std::vector<std::pair<std::string, int64_t>> log;
  tween::MoveLocal(T(), {1, 0, 0}, 0.25f).OnComplete([&] {
    log.push_back({"first", rt.Time().frameCount});
    tween::MoveLocal(T(), {1, 2, 0}, 0.25f).OnComplete([&] { log.push_back({"second", rt.Time().frameCount}); });
  });
  Frames(4);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(T().LocalPosition(), glm::vec3(1, 0, 0));
  Frames(2);
  EXPECT_FLOAT_EQ(T().LocalPosition().y, 1.0f) << "the new tween starts from where the first ended";
  Frames(2);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].second - log[0].second, 4) << "0.25 s after the first ended";
  EXPECT_EQ(T().LocalPosition(), glm::vec3(1, 2, 0));
}

TEST_F(TweenTest, CallbacksMayKillOtherTweensAndRunInCreationOrder) {
  SceneObject* other = rt.CreateObject("other");
  std::vector<int> order;
  tween::MoveLocal(T(), {1, 0, 0}, 0.25f).OnComplete([&] {
    order.push_back(1);
    tween::KillTweensOf(other->GetTransform());
  });
  Tween victim = tween::MoveLocal(other->GetTransform(), {1, 0, 0}, 0.25f).OnComplete([&] { order.push_back(2); });
  tween::Scale(T(), 2.0f, 0.25f).OnComplete([&] { order.push_back(3); });
  Frames(10);
  EXPECT_EQ(order, (std::vector<int>{1, 3})) << "a tween killed by an earlier callback of the frame never completes";
  EXPECT_FALSE(victim.IsActive());
  EXPECT_LT(other->GetTransform().LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, CallbackThatLoadsASceneDropsTheOldScenesTweens) {
  rt.Scenes().Register("Next", [](Runtime& r) { r.CreateObject("fresh"); });
  SceneObject* slow = rt.CreateObject("slow");
  int slowDone = 0;
  tween::MoveLocal(slow->GetTransform(), {1, 0, 0}, 2.0f).OnComplete([&] { ++slowDone; });
  tween::MoveLocal(T(), {1, 0, 0}, 0.25f).OnComplete([&] { rt.Scenes().LoadScene("Next"); });
  log::Clear();
  Frames(60);
  EXPECT_EQ(slowDone, 0);
  EXPECT_EQ(server.ActiveCount(), 0u);
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 0u) << "dropped silently";
  EXPECT_NE(rt.Find("fresh"), nullptr);
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndTheFrameGoesOn) {
  int after = 0;
  tween::MoveLocal(T(), {1, 0, 0}, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
  tween::Scale(T(), 2.0f, 0.25f).OnComplete([&] { ++after; });
  log::Clear();
  Frames(4);
  EXPECT_EQ(after, 1);
  EXPECT_EQ(log::CountAtLeast(spdlog::level::err), 1u);
}

TEST_F(TweenTest, PausedTweensHoldTheirValueAndNeverComplete) {
  int done = 0;
  Tween move = tween::MoveLocal(T(), {1, 0, 0}, 0.5f).OnComplete([&] { ++done; });
  Tween waiting = tween::Scale(T(), 3.0f, 0.5f).SetDelay(1.0f).OnComplete([&] { ++done; });
  SceneObject* other = rt.CreateObject("other");
  Tween bystander = tween::MoveLocal(other->GetTransform(), {1, 0, 0}, 0.5f);
  Frames(4);
  EXPECT_EQ(tween::PauseTweensOf(T()), 2) << "started and still-delayed tweens alike";
  EXPECT_FALSE(tween::IsTweening(T()));
  Frames(200);
  EXPECT_EQ(done, 0);
  EXPECT_FLOAT_EQ(T().LocalPosition().x, 0.5f);
  EXPECT_EQ(T().LocalScale(), glm::vec3(1));
  EXPECT_TRUE(move.IsActive());
  EXPECT_FALSE(move.IsPlaying());
  EXPECT_FALSE(waiting.IsPlaying());
  EXPECT_FLOAT_EQ(other->GetTransform().LocalPosition().x, 1.0f) << "other targets are not paused";
  EXPECT_FALSE(bystander.IsActive());

  // Resuming continues from the same place in time.
  EXPECT_EQ(tween::PlayTweensOf(T()), 2);
  Frames(2);
  EXPECT_FLOAT_EQ(T().LocalPosition().x, 0.75f);
}

TEST_F(TweenTest, KilledTweensStopWithoutCallbackAndTheirHandlesDoNothing) {
  int done = 0;
  Tween h = tween::MoveLocal(T(), {1, 0, 0}, 0.5f).OnComplete([&] { ++done; });
  Tween s = tween::Scale(T(), 2.0f, 0.5f);
  Frames(4);
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  h.SetEase(Ease::OutBack).SetLoops(-1).OnComplete([&] { done += 10; });
  h.Play();
  EXPECT_TRUE(s.IsActive()) << "killing one tween leaves the others of its target";
  EXPECT_EQ(tween::KillTweensOf(T()), 1);
  Frames(20);
  EXPECT_EQ(done, 0);
  EXPECT_FLOAT_EQ(T().LocalPosition().x, 0.5f);
  EXPECT_FLOAT_EQ(T().LocalScale().x, 1.5f);
  Tween empty;
  empty.Kill();  // a default handle is inert too
  EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, AFinishedHandleDoesNotReachALaterTween) {
  Tween old = tween::MoveLocal(T(), {1, 0, 0}, 0.0f);
  Frames(1);
  Tween fresh = tween::MoveLocal(T(), {2, 0, 0}, 0.5f);
  old.Kill();
  old.Pause();
  EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedIsDroppedSilently) {
  auto* g = obj->AddComponent<Gauge>();
  int done = 0;
  TweenGauge(*g, 1.0f, 0.5f).OnComplete([&] { ++done; });
  tween::MoveLocal(T(), {1, 0, 0}, 0.5f).OnComplete([&] { ++done; });
  Frames(2);
  const int writes = g->writes;
  EXPECT_GT(writes, 0);
  log::Clear();
  rt.Destroy(obj);
  Frames(20);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(server.ActiveCount(), 0u);
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 0u);
}

TEST_F(TweenTest, DestroyingOnlyAComponentDropsItsTweensButNotTheTransforms) {
  auto* g = obj->AddComponent<Gauge>();
  Tween gauge = TweenGauge(*g, 1.0f, 0.5f);
  Tween move = tween::MoveLocal(T(), {1, 0, 0}, 0.5f);
  Frames(2);
  rt.Destroy(g);
  Frames(2);
  EXPECT_FALSE(gauge.IsActive());
  EXPECT_TRUE(move.IsActive());
}

TEST_F(TweenTest, GenericTweensAnimateThroughTheirCallables) {
  auto* g = obj->AddComponent<Gauge>();
  g->value = 1.0f;
  TweenGauge(*g, 0.0f, 0.5f).SetDelay(0.5f);
  Frames(12);
  EXPECT_FLOAT_EQ(g->value, 0.5f);
  Frames(4);
  EXPECT_FLOAT_EQ(g->value, 0.0f);

  struct Rect : Component {
    ENGINE_COMPONENT(Rect)
   public:
    glm::vec2 anchored{0};
  };
  auto* r = obj->AddComponent<Rect>();
  // Tied to the transform, as the UI sliders expect ("pause the tweens of the element's transform").
  tween::To(T(), [r](Transform&) { return r->anchored; }, [r](Transform&, glm::vec2 p) { r->anchored = p; },
            glm::vec2(-125, -151), 0.5f);
  Frames(4);
  EXPECT_EQ(r->anchored, glm::vec2(-62.5f, -75.5f));
  tween::PauseTweensOf(T());
  Frames(8);
  EXPECT_EQ(r->anchored, glm::vec2(-62.5f, -75.5f));
}
