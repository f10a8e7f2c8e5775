#pragma once
// Figures of this process for soak runs, read from /proc (0 where /proc is missing).

namespace sim {

long ResidentKb();  // resident memory now
int OpenFiles();    // open file descriptors now

}  // namespace sim
