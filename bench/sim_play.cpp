// The real play scene, headless, as the simulator runs it (GameAssets over an in-memory store, the "GamePlay"
// scene straight away, the virtual clock, 60 frames a second):
//  - BM_DropFrame/L: one frame (components, routines, tweens, physics, the headless render server) while 12
//    falling balls bounce on level L's tower (the record grown from the first level's by the progression rule).
//    Measured over the 2 s after the balls reach the tower; drawlist:1 also builds the frame's draw list
//    (what a run with a window pays before drawing), drawlist:0 is the simulator's frame.
//  - BM_TurningFrame/L: the same while the tower turns a degree a frame under the player's finger.
//  - BM_WholeLevel/L/B: one whole play of level L by the bot with a table of level-B balls, from the scene load
//    to the next load (the boot chain left out); counters sim_s_per_wall_s and most_live_bodies (physics bodies
//    alive at once, falling slabs included).
//  - BM_PeakMemory/L: the process's peak resident memory once level L's tower is built and 12 balls have
//    fallen for 5 s. Peak memory only grows: run each level in its own process (--benchmark_filter).
//  - BM_SceneReloads: live objects between scenes before and after 20 loads of the play scene with a drop each.
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsServer.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "sim/Bot.h"
#include "sim/Simulator.h"

#include "Callgrind.h"
#include "PlayScene.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

namespace {

using bench::kDt;
using bench::PlayScene;

void BM_DropFrame(benchmark::State& state) {
  PlayScene play(int(state.range(0)), state.range(1) != 0);
  play.Load();
  play.Drop();
  play.rt->RunFrames(45, kDt);  // the balls reach the tower
  int frames = 0;
  const bench::Measured measured;  // instruction counts of these frames only
  for (auto _ : state) {
    play.rt->StepFrame(kDt);
    ++frames;
  }
  state.counters["objects"] = double(play.rt->ObjectCount());
}
BENCHMARK(BM_DropFrame)->ArgNames({"level", "drawlist"})->ArgsProduct({{10, 100, 1000, 2500}, {0, 1}})->Iterations(bench::Iterations(120))->Repetitions(bench::Repetitions(5))->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

// The same frame while the player turns the tower a degree a frame, as a drag does.
void BM_TurningFrame(benchmark::State& state) {
  PlayScene play(int(state.range(0)));
  play.Load();
  play.Drop();
  play.rt->RunFrames(45, kDt);
  engine::SceneObject* helix = play.rt->Find("Helix");
  if (!helix) {
    state.SkipWithError("no tower");
    return;
  }
  const bench::Measured measured;  // instruction counts of these frames only
  for (auto _ : state) {
    helix->GetTransform().Rotate({0, 1, 0}, 1.0f);
    play.rt->StepFrame(kDt);
  }
}
BENCHMARK(BM_TurningFrame)->ArgName("level")->Arg(100)->Arg(1000)->Arg(2500)->Iterations(bench::Iterations(120))->Repetitions(bench::Repetitions(5))
    ->Unit(benchmark::kMillisecond)->ReportAggregatesOnly(true);

// Lives across scene loads and keeps the most physics bodies (falling slabs included) seen alive at once.
struct BodyWatch : engine::Component {
  ENGINE_COMPONENT(BodyWatch)
 public:
  double* most = nullptr;
  void OnUpdate() override {
    if (auto* physics = engine::Runtime::Current().GetServer<engine::PhysicsServer>())
      *most = std::max(*most, double(physics->BodyCount()));
  }
};

void BM_WholeLevel(benchmark::State& state) {
  engine::log::Logger().set_level(spdlog::level::err);
  const int level = int(state.range(0));
  double sim = 0, wall = 0, most = 0;
  for (auto _ : state) {
    engine::MemoryStore store;
    GameData data(store);
    bench::PrepareSave(data, level, int(state.range(1)));
    struct Host final : bench::PlayHost {
      Host(engine::KeyValueStore& s, double& most) : PlayHost(s), most(most) {}
      void RegisterScenes(engine::Runtime& rt) override {
        PlayHost::RegisterScenes(rt);
        engine::SceneObject* watch = rt.CreateObject("Body watch");
        rt.DontDestroyOnLoad(watch);
        watch->AddComponent<BodyWatch>()->most = &most;
      }
      double& most;
    } host(store, most);
    sim::SimConfig config;
    config.plays = 1;
    config.seed = std::uint32_t(state.iterations()) + 1;
    sim::Bot bot;
    const sim::SimResult r = sim::Simulator(host, config).Run(bot);
    if (!r.plays.empty()) {
      sim += r.plays[0].simSeconds;
      wall += r.plays[0].wallMs / 1000.0;
    }
  }
  state.counters["sim_s_per_wall_s"] = wall > 0 ? sim / wall : 0;
  state.counters["sim_s_per_play"] = sim / double(state.iterations());
  state.counters["most_live_bodies"] = most;
}
// balls:3 is a table of level-3 balls, which meet the high rows' hit points as a player's would; balls:16 break
// through, so the play releases row after row down to the platform.
BENCHMARK(BM_WholeLevel)->ArgNames({"level", "balls"})->ArgsProduct({{10, 100, 1000, 2500}, {3, 16}})->Iterations(3)
    ->Unit(benchmark::kMillisecond);


void BM_PeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    PlayScene play(int(state.range(0)));
    play.Load();
    play.Drop();
    play.rt->RunSeconds(5.0f, kDt);
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PeakMemory)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SceneReloads(benchmark::State& state) {
  // Each build of the tower draws its own gaps, so the play scene's own count varies from load to load; what
  // must come back is the count between scenes: everything the play scene made is gone, nothing piles up.
  double before = 0, after = 0, inPlay = 0;
  for (auto _ : state) {
    PlayScene play(20);
    play.Load();
    play.rt->Scenes().Register("Empty", [](engine::Runtime&) {});
    auto betweenScenes = [&] {
      play.rt->Scenes().LoadScene("Empty");
      play.rt->RunFrames(2, kDt);
      return double(play.rt->ObjectCount());
    };
    before = betweenScenes();
    for (int i = 0; i < 20; ++i) {
      play.rt->Scenes().LoadScene(scenes::kPlayScene);
      play.rt->RunFrames(3, kDt);
      play.Drop();
      play.rt->RunFrames(30, kDt);
      inPlay = std::max(inPlay, double(play.rt->ObjectCount()));
    }
    after = betweenScenes();
  }
  state.counters["objects_before"] = before;
  state.counters["objects_most_in_play"] = inPlay;
  state.counters["objects_after_20_reloads"] = after;
}
BENCHMARK(BM_SceneReloads)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
