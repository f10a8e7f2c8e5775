// The helix tower's build and release, headless with real physics, tweens and rendering servers.
//  - BM_TowerBuild/L: the whole build of level L's tower (records grown from the game's first-level record by
//    the progression rule): objects, colliders, hit points, the slabs' first frame and the first physics step.
//  - BM_RowRelease/1: the frame in which a break point releases a whole row of 32 single-part slabs (the
//    static compound of the tower loses 32 children), in a tower of 100 rows; /8: that frame and the next
//    seven, in which the tilted slabs get their bodies and fall.
// Counters: rows, parts, and the heap bytes the build leaves behind per row (from mallinfo2).
#include "bus/GameSetting.h"
#include "bus/GenericTriggerEnter.h"
#include "save/LevelControllerAsset.h"
#include "bus/Tags.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "scenes/Backends.h"
#include "scenes/game/GameAssets.h"
#include "scenes/tower/GrownRecord.h"
#include "scenes/tower/PlayTower.h"
#include "tower/Slab_Break_Point.h"
#include "tower/Slab_Creatioin_Manager.h"
#include "bus/SoundDataAsset.h"

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>

namespace {

using namespace engine;

// The game's data assets over an in-memory store, silent, past the tutorial.
struct Assets {
  Assets() { game.gameData.SetTutorial(1); }
  MemoryStore store;
  scenes::GameAssets game{store, /*soundOn=*/false};
  LevelControllerAsset& levels = game.levels;
  GameData& gameData = game.gameData;
  GameSetting& setting = game.setting;
};

Level RecordOfLevel(int level) {
  return scenes::tower::GrownRecord(scenes::DefaultLevelRecord(), level);
}

std::size_t HeapInUse() { return mallinfo2().uordblks; }

void BuildTower(benchmark::State& state, Assets& assets);

void BM_TowerBuild(benchmark::State& state) {
  log::Logger().set_level(spdlog::level::err);
  const int level = int(state.range(0));
  Assets assets;
  assets.levels.CurrentLevel = RecordOfLevel(level);
  assets.gameData.SetLevelNumber(level);
  BuildTower(state, assets);
}
BENCHMARK(BM_TowerBuild)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The tallest tower a record may ask for (Slab_Creatioin_Manager::kMaxHelixLength rows): its build is one
// frame, which must stay short enough not to freeze the game.
void BM_TallestTowerBuild(benchmark::State& state) {
  log::Logger().set_level(spdlog::level::err);
  Assets assets;
  assets.levels.CurrentLevel = RecordOfLevel(100);
  assets.levels.CurrentLevel.HelixLength = Slab_Creatioin_Manager::kMaxHelixLength;
  assets.gameData.SetLevelNumber(100);
  BuildTower(state, assets);
}
BENCHMARK(BM_TallestTowerBuild)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

void BuildTower(benchmark::State& state, Assets& assets) {
  std::size_t heap = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto rt = std::make_unique<Runtime>();
    scenes::InstallHeadlessBackends(*rt);
    scenes::tower::BuildPlayTower(*rt, &assets.setting);
    const std::size_t before = HeapInUse();
    state.ResumeTiming();
    rt->StepFrame(1.0f / 60.0f);  // the build, the slabs' first frame, the first physics step
    state.PauseTiming();
    heap = HeapInUse() - before;
    rt.reset();
    state.ResumeTiming();
  }
  const int rows = assets.levels.CurrentLevel.HelixLength - 1;
  state.counters["rows"] = rows;
  state.counters["parts"] = rows * 32.0;
  state.counters["bytes_per_row"] = double(heap) / rows;
}

// frames == 1: the release frame; more: the release and the frames after it, the one in which the tilted
// slabs get their bodies and fall included (0.1 s later).
void BM_RowRelease(benchmark::State& state) {
  log::Logger().set_level(spdlog::level::err);
  const int frames = int(state.range(0));
  Assets assets;
  Level record = RecordOfLevel(100);
  record.SlabSize = 1;  // 32 single-part slabs in every row after the first slab
  record.GapSize = 1;
  record.HelixLength = 101;
  assets.levels.CurrentLevel = record;
  assets.gameData.SetLevelNumber(100);
  for (auto _ : state) {
    state.PauseTiming();
    auto rt = std::make_unique<Runtime>();
    scenes::InstallHeadlessBackends(*rt);
    auto scene = scenes::tower::BuildPlayTower(*rt, &assets.setting);
    rt->RunFrames(3, 1.0f / 60.0f);
    SceneObject* ball = rt->CreateObject("Ball");
    ball->SetTag(Tags::Ball);
    Slab_Break_Point* bp = scene.builder->BreakPoints()[50].Get();
    state.ResumeTiming();
    bp->triggerEnter->TriggerEnterEvent.Raise(ball);  // as the trigger under row 51 reports a ball
    rt->RunFrames(frames, 1.0f / 60.0f);
    state.PauseTiming();
    rt.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_RowRelease)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
