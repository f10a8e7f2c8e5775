#pragma once
// Instruction counts for the measured frames only: under `valgrind --tool=callgrind --instr-atstart=no`
// (scripts/perf-table) the set-up runs uninstrumented and only what a Measured lives around is counted.
// Outside valgrind these are no-ops.
#include <valgrind/callgrind.h>

#include <cstdlib>

namespace bench {

struct Measured {
  Measured() { CALLGRIND_START_INSTRUMENTATION; }
  ~Measured() { CALLGRIND_STOP_INSTRUMENTATION; }
  Measured(const Measured&) = delete;
  Measured& operator=(const Measured&) = delete;
};

// Fixed frame counts, which MT_BENCH_ITERATIONS and MT_BENCH_REPETITIONS lower for runs under callgrind.
inline int Iterations(int normal) {
  const char* v = std::getenv("MT_BENCH_ITERATIONS");
  return v && std::atoi(v) > 0 ? std::atoi(v) : normal;
}
inline int Repetitions(int normal) {
  const char* v = std::getenv("MT_BENCH_REPETITIONS");
  return v && std::atoi(v) > 0 ? std::atoi(v) : normal;
}

}  // namespace bench
