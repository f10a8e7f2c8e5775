#pragma once
// Instruction counts for the measured frames only: under `valgrind --tool=callgrind --instr-atstart=no`
// (scripts/perf-table) the set-up runs uninstrumented and only what a Measured lives around is counted.
// Outside valgrind these are no-ops.
#include <valgrind/callgrind.h>

namespace bench {

struct Measured {
  Measured() { CALLGRIND_START_INSTRUMENTATION; }
  ~Measured() { CALLGRIND_STOP_INSTRUMENTATION; }
  Measured(const Measured&) = delete;
  Measured& operator=(const Measured&) = delete;
};

}  // namespace bench
