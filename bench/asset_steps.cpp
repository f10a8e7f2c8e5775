// The warm-up's steps one by one (assets::AssetSteps, each piece of a step that takes several): what each
// costs the frame it runs in.
//   bench_asset_steps [REPEATS]
//     wall time of every piece, the median of REPEATS (default 9) fresh processes (each asset is made once
//     a run, so every repeat forks a child that makes them all from nothing);
//   valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file=/tmp/steps.cg bench_asset_steps
//     then python3 bench/asset_steps_ir.py /tmp/steps.cg: the instructions of every piece (one run, each
//     piece counted on its own and dumped under its name).
// Built with emscripten and run under node (the browser's own engine), it makes every piece once, in the
// process, and prints the same table.
#include "platform/core/Log.h"
#include "scenes/assets/PrepareAssets.h"

#include <valgrind/callgrind.h>

#ifndef __EMSCRIPTEN__
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Piece {
  std::string name;
  double ms;
};

// Every piece of every step, in order, timed (or counted under callgrind).
std::vector<Piece> RunSteps(bool counting) {
  std::vector<Piece> pieces;
  for (const assets::AssetStep& step : assets::AssetSteps()) {
    int k = 0;
    bool more = true;
    while (more) {
      const std::string name = step.name + "#" + std::to_string(++k);
      if (counting) CALLGRIND_START_INSTRUMENTATION;
      const auto start = std::chrono::steady_clock::now();
      more = step.run();
      const auto end = std::chrono::steady_clock::now();
      if (counting) {
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT(name.c_str());
      }
      pieces.push_back({name, std::chrono::duration<double, std::milli>(end - start).count()});
    }
  }
  return pieces;
}

}  // namespace

int main(int argc, char** argv) {
  engine::log::Logger().set_level(spdlog::level::err);
  if (RUNNING_ON_VALGRIND) {
    RunSteps(true);
    return 0;
  }
  std::vector<std::string> names;
  std::vector<std::vector<double>> times;
#ifdef __EMSCRIPTEN__
  (void)argc, (void)argv;
  for (const Piece& p : RunSteps(false)) {
    names.push_back(p.name);
    times.push_back({p.ms});
  }
#else
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
  for (int r = 0; r < repeats; ++r) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      for (const Piece& p : RunSteps(false)) dprintf(fds[1], "%s %.6f\n", p.name.c_str(), p.ms);
      close(fds[1]);
      _exit(0);
    }
    close(fds[1]);
    FILE* in = fdopen(fds[0], "r");
    char name[256];
    double ms = 0;
    for (std::size_t i = 0; std::fscanf(in, "%255s %lf", name, &ms) == 2; ++i) {
      if (i >= names.size()) {
        names.emplace_back(name);
        times.emplace_back();
      }
      times[i].push_back(ms);
    }
    std::fclose(in);
    waitpid(child, nullptr, 0);
  }
#endif
  double total = 0, worst = 0;
  std::printf("%-34s %9s %9s\n", "piece", "median ms", "max ms");
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::vector<double>& t = times[i];
    std::sort(t.begin(), t.end());
    const double median = t[t.size() / 2];
    total += median;
    worst = std::max(worst, median);
    std::printf("%-34s %9.3f %9.3f\n", names[i].c_str(), median, t.back());
  }
  std::printf("%zu pieces, %.2f ms in all, the longest %.3f ms\n", names.size(), total, worst);
  return 0;
}
