// Frames to count under callgrind, where wall time is too noisy to compare two builds:
//   valgrind --tool=callgrind --instr-atstart=no bench/bench_callgrind_frames drop 100
//     the 120 drop frames of BM_DropFrame drawlist:0 (12 level-4 balls on level 100's tower, once they reach it);
//   valgrind --tool=callgrind --instr-atstart=no bench/bench_callgrind_frames load 1000
//     the play scene's load with level 1000's tower (its first three frames);
//   valgrind --tool=callgrind --instr-atstart=no bench/bench_callgrind_frames play 1000 16
//     one whole play of level 1000 by the bot with a table of level-16 balls, from the scene load on.
// Only those frames are counted (CALLGRIND_START/STOP_INSTRUMENTATION); without valgrind it just runs them.
#include "bus/StaticEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderServer.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "scenes/Backends.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"
#include "scenes/merge/MergeTableScene.h"
#include "scenes/tower/TowerFixture.h"
#include "sim/Bot.h"
#include "sim/GameHost.h"
#include "sim/Simulator.h"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr float kDt = 1.0f / 60.0f;

void PrepareSave(GameData& data, int level, int ballLevel) {
  data.SetLevelNumber(level);
  data.SetLevelData(scenes::tower::GrownRecord(scenes::DefaultLevelRecord(), level));
  data.SetTutorial(3);
  data.SetBallData(Position_Struct{std::vector<std::int32_t>(scenes::merge::kSlotCount, ballLevel)});
  data.SetGold("0");
  data.SetPrice("10");
}

int DropFrames(int level, bool load = false) {
  engine::MemoryStore store;
  {
    GameData data(store);
    PrepareSave(data, level, 3);
  }
  auto assets = std::make_unique<scenes::GameAssets>(store, false);
  auto rt = std::make_unique<engine::Runtime>();
  scenes::InstallHeadlessBackends(*rt);
  rt->GetServer<engine::RenderServer>()->SetBuildsFrames(false);  // the simulator's frame, no draw list
  scenes::RegisterGameScenes(*rt, *assets);
  if (load) CALLGRIND_START_INSTRUMENTATION;
  rt->Scenes().LoadScene(scenes::kPlayScene);
  rt->RunFrames(3, kDt);
  if (load) {
    CALLGRIND_STOP_INSTRUMENTATION;
    return 0;
  }
  StaticEvents::StartGameEvent.Raise();
  for (int i = 0; i < 12; ++i)
    StaticEvents::BallEvents.CreateBallEvent.Raise({-0.9f + 0.165f * float(i), 2.2f, scenes::kDropDepth}, 4);
  rt->RunFrames(45, kDt);
  CALLGRIND_START_INSTRUMENTATION;
  rt->RunFrames(120, kDt);
  CALLGRIND_STOP_INSTRUMENTATION;
  rt.reset();
  return 0;
}

int Play(int level, int ballLevel) {
  engine::MemoryStore store;
  GameData data(store);
  PrepareSave(data, level, ballLevel);
  struct Host final : sim::GameHost {
    explicit Host(engine::KeyValueStore& s) : assets(s, false) {}
    void RegisterScenes(engine::Runtime& rt) override { scenes::RegisterGameScenes(rt, assets); }
    std::string FirstScene() const override { return scenes::kPlayScene; }
    GameData& Data() override { return assets.gameData; }
    scenes::GameAssets assets;
  } host(store);
  sim::SimConfig config;
  config.plays = 1;
  config.seed = 1;
  sim::Bot bot;
  CALLGRIND_START_INSTRUMENTATION;
  const sim::SimResult r = sim::Simulator(host, config).Run(bot);
  CALLGRIND_STOP_INSTRUMENTATION;
  if (!r.plays.empty())
    std::printf("%s after %.1f simulated s (%.0f ms), %zu balls dropped\n", sim::OutcomeName(r.plays[0].outcome),
                r.plays[0].simSeconds, r.plays[0].wallMs, r.plays[0].balls.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::log::Logger().set_level(spdlog::level::err);
  if (argc >= 3 && std::strcmp(argv[1], "drop") == 0) return DropFrames(std::atoi(argv[2]));
  if (argc >= 3 && std::strcmp(argv[1], "load") == 0) return DropFrames(std::atoi(argv[2]), true);
  if (argc >= 4 && std::strcmp(argv[1], "play") == 0) return Play(std::atoi(argv[2]), std::atoi(argv[3]));
  std::fprintf(stderr, "usage: %s drop LEVEL | load LEVEL | play LEVEL BALL_LEVEL\n", argv[0]);
  return 2;
}
