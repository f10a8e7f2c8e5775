// Cost of the component runtime's bulk lifecycle work: destroying many objects that each run a routine or
// have a scheduled call (both indexed by owner, so this stays linear), and copying a large template.
#include "platform/core/Runtime.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace engine;

struct Waiter : Component {
  ENGINE_COMPONENT(Waiter)
 public:
  Routine Wait() {
    for (;;) co_await WaitSeconds{10};
  }
};

enum class Work { None, Routine, Invoke };

void DestroyMany(benchmark::State& state, Work work) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto runtime = std::make_unique<Runtime>();
    Runtime& rt = *runtime;
    std::vector<SceneObject*> objects;
    objects.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
      SceneObject* o = rt.CreateObject("o");
      auto* w = o->AddComponent<Waiter>();
      if (work == Work::Routine) w->StartRoutine(w->Wait());
      if (work == Work::Invoke) w->Invoke([] {}, 10);
      objects.push_back(o);
    }
    rt.StepFrame(0.016f);
    state.ResumeTiming();
    for (SceneObject* o : objects) rt.Destroy(o);
    rt.StepFrame(0.016f);
    benchmark::DoNotOptimize(rt.ObjectCount());
    state.PauseTiming();
    runtime.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}

void BM_DestroyObjects(benchmark::State& s) { DestroyMany(s, Work::None); }
void BM_DestroyObjectsWithRoutines(benchmark::State& s) { DestroyMany(s, Work::Routine); }
void BM_DestroyObjectsWithScheduledCalls(benchmark::State& s) { DestroyMany(s, Work::Invoke); }
BENCHMARK(BM_DestroyObjects)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DestroyObjectsWithRoutines)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_DestroyObjectsWithScheduledCalls)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Complexity();

// A template of n objects: a root with rows of 32 children, as a tower of ring parts is built.
void BM_InstantiateLargeTemplate(benchmark::State& state) {
  const int n = int(state.range(0));
  Runtime rt;
  SceneObject* tmpl = rt.CreateTemplate("tower");
  SceneObject* row = nullptr;
  for (int i = 1; i < n; ++i) {
    if (i % 33 == 1) row = rt.CreateObject("row", tmpl);
    else rt.CreateObject("part", row);
  }
  for (auto _ : state) {
    SceneObject* copy = rt.Instantiate(*tmpl);
    state.PauseTiming();
    rt.Destroy(copy);
    rt.StepFrame(0.016f);
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_InstantiateLargeTemplate)->Arg(1024)->Arg(4096)->Arg(16384)->Arg(65536)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
