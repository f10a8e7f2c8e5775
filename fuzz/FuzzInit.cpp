// Linked into every fuzz target: libFuzzer calls this once before the first input.
#include "FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}
