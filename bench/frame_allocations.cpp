// Heap allocations in the steady frame of play. The showcase scene (a turning tower of ring parts with
// a title) is given mesh colliders, balls that fall onto it and bounce off its parts through trigger
// events, tweens, a looping timed routine, scheduled calls, a drag handler on the tower's drag event, a
// UI button and a play area; a finger drags the tower every frame. The whole frame runs headless:
// input, UI event routing, physics and its event delivery, tweens, routines and the render server.
//
// Every operator new in this executable is counted (the replacement below is for this benchmark
// only); the "allocs/frame" counter is the goal: zero once the scene has settled.
#include "BounceOnTrigger.h"
#include "Callgrind.h"
#include "platform/core/Runtime.h"
#include "platform/gesture/FingerUpdate.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PlayArea.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "scenes/Backends.h"
#include "scenes/assets/BallModels.h"
#include "scenes/assets/TowerMeshes.h"
#include "scenes/preview/PreviewScene.h"

#include <benchmark/benchmark.h>

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

// ---------------------------------------------------------------- counting allocator

namespace {
std::atomic<uint64_t> gAllocations{0};
// MT_ALLOC_TRACE=n prints where each allocation of n steady frames comes from (to find them).
bool gTracing = false;
thread_local bool gInTrace = false;

void Trace() {
  if (!gTracing || gInTrace) return;
  gInTrace = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  std::fprintf(stderr, "--- allocation\n");
  backtrace_symbols_fd(frames, n, 2);
  gInTrace = false;
}

void* CountedAlloc(std::size_t size, std::size_t alignment = 0) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  if (size == 0) size = 1;
  void* p = alignment > alignof(std::max_align_t)
                ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return p;
}
}  // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void* operator new(std::size_t size, std::align_val_t a) { return CountedAlloc(size, std::size_t(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return CountedAlloc(size, std::size_t(a)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return CountedAlloc(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& t) noexcept { return operator new(size, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

// ---------------------------------------------------------------- scene

namespace {

using namespace engine;

constexpr int kBalls = 24;

using bench::Bounce;

// Game-like logic that runs every frame: a looping timed routine, a recurring scheduled call and a
// handler on the tower's drag event.
struct Ticker : Component {
  ENGINE_COMPONENT(Ticker)
 public:
  int ticks = 0, calls = 0;
  float dragged = 0;
  Routine Loop() {
    for (;;) {
      co_await WaitSeconds{0.1f};
      ++ticks;
      co_await NextFrame{};
    }
  }
  void Call() {
    ++calls;
    Invoke([this] { Call(); }, 0.05f);
  }
  void OnDrag(glm::vec2 d) { dragged += d.x; }
  void OnStart() override {
    StartRoutine(Loop());
    Call();
  }
};

struct Play {
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
  PointerInput* pointer = nullptr;
  int frame = 0;

  // `shakeBalls`: the balls also pulse in scale (a tween on a physics body's scale).
  explicit Play(bool shakeBalls = true) {
    scenes::InstallHeadlessBackends(*rt);
    pointer = rt->GetServer<PointerInput>();
    scenes::BuildPreviewScene(*rt);

    SceneObject* tower = rt->Find("Helix");
    tower->GetComponent<FingerUpdate>()->SetEnabled(true);
    auto* ticker = tower->AddComponent<Ticker>();
    tower->GetComponent<FingerUpdate>()->OnDrag.Subscribe<&Ticker::OnDrag>(ticker);
    auto hull = assets::RingPartColliderMesh();
    for (MeshFilter* f : tower->GetComponentsInChildren<MeshFilter>())
      if (f->Owner().Name() == "Part") f->Owner().AddComponent<MeshCollider>()->SetMesh(hull);
    rt->Find("Last Slab")->AddComponent<BoxCollider>()->SetSize({6, 0.2f, 6});

    auto model = assets::BallModelForLevel(2);
    for (int i = 0; i < kBalls; ++i) {
      SceneObject* b = rt->CreateObject("Ball");
      b->GetTransform().SetPosition({0.3f * float(i % 6) - 0.75f, 1.0f + 0.25f * float(i), -1.2f + 0.1f * float(i % 3)});
      b->GetTransform().SetLocalScale(glm::vec3(0.3f));
      b->AddComponent<MeshFilter>(model->mesh);
      b->AddComponent<MeshRenderer>();
      b->AddComponent<PhysicsBody>();
      b->AddComponent<SphereCollider>()->SetTrigger(true);
      b->AddComponent<Bounce>();
      if (shakeBalls) tween::ShakeScale(b->GetTransform(), 0.25f, {0.25f, 0.02f, 0}).SetLoops(-1);
    }
    SceneObject* title = rt->Find("Title");
    tween::Scale(title->GetTransform(), 1.1f, 0.5f).SetLoops(-1, LoopType::Yoyo);

    // UI: a button in a corner and a play area over the rest of the screen.
    SceneObject* canvas = rt->Find("Canvas");
    SceneObject* button = rt->CreateObject("Drop Button", canvas);
    auto* rect = button->AddComponent<RectTransform>();
    rect->anchorMin = rect->anchorMax = {1, 0};
    rect->pivot = {1, 0};
    rect->sizeDelta = {200, 120};
    button->AddComponent<UIImage>();
    button->AddComponent<UIButton>()->BindClick<&Ticker::Call>(ticker);
    SceneObject* area = rt->CreateObject("Play Area", canvas);
    auto* areaRect = area->AddComponent<RectTransform>();
    areaRect->anchorMin = {0, 0};
    areaRect->anchorMax = {1, 1};
    area->AddComponent<PlayArea>();

    pointer->Down({360, 640});
    for (int i = 0; i < 600; ++i) Step();  // settle: balls reach the tower, buffers reach their size
  }

  // A finger held on the play area, swaying left and right.
  void Step() {
    ++frame;
    const float x = 360 + 200 * std::sin(float(frame) * 0.05f);
    pointer->Move({x, 640 + 40 * std::cos(float(frame) * 0.03f)});
    rt->StepFrame(1.0f / 60);
  }
};

// Argument 1: the balls pulse in scale too.
void BM_SteadyFrameAllocations(benchmark::State& state) {
  Play play(state.range(0) != 0);
  if (const char* trace = std::getenv("MT_ALLOC_TRACE")) {
    gTracing = true;
    for (int i = std::atoi(trace); i > 0; --i) play.Step();
    gTracing = false;
  }
  const uint64_t before = gAllocations.load();
  int64_t frames = 0;
  const bench::Measured measured;  // instruction counts of these frames only
  for (auto _ : state) {
    play.Step();
    ++frames;
  }
  const uint64_t allocations = gAllocations.load() - before;
  state.counters["allocs/frame"] = double(allocations) / double(frames);
  state.counters["objects"] = double(play.rt->ObjectCount());
}
BENCHMARK(BM_SteadyFrameAllocations)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A tap on the button and a press and release on the play area: what a press costs, for reference.
void BM_TapAllocations(benchmark::State& state) {
  Play play;
  play.pointer->Up({360, 640});
  play.Step();
  const uint64_t before = gAllocations.load();
  int64_t taps = 0;
  for (auto _ : state) {
    play.pointer->Tap({700, 20});
    play.Step();
    play.pointer->Tap({360, 640});
    play.Step();
    ++taps;
  }
  state.counters["allocs/tap pair"] = double(gAllocations.load() - before) / double(taps);
}
BENCHMARK(BM_TapAllocations)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
