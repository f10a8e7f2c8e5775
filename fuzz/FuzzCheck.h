#pragma once
// What every fuzz target shares: a check that stops the run with the reason, and a quiet log.
#include "platform/core/Log.h"

#include <spdlog/sinks/sink.h>

#include <cstdio>
#include <cstdlib>

// A property that does not hold is a crash for libFuzzer, which then keeps the input.
#define FUZZ_CHECK(condition)                                                                   \
  do {                                                                                          \
    if (!(condition)) {                                                                         \
      std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);    \
      std::abort();                                                                             \
    }                                                                                           \
  } while (0)

namespace fuzz {

// Nothing reaches the console (millions of lines would drown the fuzzer's own); the in-memory
// record still sees every line, so targets can check what was logged.
inline void QuietLog() { engine::log::Logger().sinks().front()->set_level(spdlog::level::off); }

// Every line logged since the last Clear() is one short line: stored texts are quoted through
// LogExcerpt, so no hand-edited value can flood or split the log.
inline void CheckLogLines() {
  for (const auto& entry : engine::log::Recent()) {
    const bool oneShortLine = entry.text.size() < 1000 && entry.text.find_first_of("\r\n") == std::string::npos;
    if (!oneShortLine) std::fprintf(stderr, "log line of %zu bytes: %.300s\n", entry.text.size(), entry.text.c_str());
    FUZZ_CHECK(oneShortLine);
  }
}

}  // namespace fuzz
