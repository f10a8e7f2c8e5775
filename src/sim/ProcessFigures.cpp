#include "sim/ProcessFigures.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace sim {

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (!(statm >> pages >> resident)) return 0;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

int OpenFiles() {
  std::error_code error;
  int n = 0;
  for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end; it.increment(error))
    ++n;
  return n > 0 ? n - 1 : 0;  // less the descriptor the listing itself holds
}

}  // namespace sim
