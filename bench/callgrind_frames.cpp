// Frames to count under callgrind, where wall time is too noisy to compare two builds:
//   valgrind --tool=callgrind --instr-atstart=no bench/bench_callgrind_frames drop 100
//     the 120 drop frames of BM_DropFrame drawlist:0 (12 level-4 balls on level 100's tower, once they reach it);
//   valgrind --tool=callgrind --instr-atstart=no bench/bench_callgrind_frames load 1000
//     the play scene's load with level 1000's tower (its first three frames);
//   valgrind --tool=callgrind --instr-atstart=no bench/bench_callgrind_frames play 1000 16
//     one whole play of level 1000 by the bot with a table of level-16 balls, from the scene load on.
// Only those frames are counted (CALLGRIND_START/STOP_INSTRUMENTATION); without valgrind it just runs them.
#include "PlayScene.h"

#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "sim/Bot.h"
#include "sim/Simulator.h"

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using bench::kDt;

int DropFrames(int level, bool load = false) {
  bench::PlayScene play(level);  // the simulator's frame, no draw list
  if (load) CALLGRIND_START_INSTRUMENTATION;
  play.Load();
  if (load) {
    CALLGRIND_STOP_INSTRUMENTATION;
    return 0;
  }
  play.Drop();
  play.rt->RunFrames(45, kDt);
  CALLGRIND_START_INSTRUMENTATION;
  play.rt->RunFrames(120, kDt);
  CALLGRIND_STOP_INSTRUMENTATION;
  return 0;
}

int Play(int level, int ballLevel) {
  engine::MemoryStore store;
  GameData data(store);
  bench::PrepareSave(data, level, ballLevel);
  bench::PlayHost host(store);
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
