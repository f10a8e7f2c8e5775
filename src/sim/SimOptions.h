#pragma once
// The simulator's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct SimOptions {
  int levels = 12;                 // level plays
  int toLevel = 0;                 // stop when this level is reached (0: play `levels` plays)
  int runs = 1;                    // runs on fresh stores with seeds seed, seed+1, ...
  std::uint32_t seed = 1;
  std::string bot = "current";     // current, skilled or novice
  std::optional<std::string> store;  // a store file to play on; default a fresh temporary one
  std::optional<std::string> json;   // JSON lines here ("-": standard output)
  std::optional<std::string> record;
  std::optional<std::string> replay;
  std::optional<std::string> busLog;   // every bus event, one line each
  std::optional<std::string> writeLog;  // every store write, noted before and after it (LoggedStore)
  std::optional<std::string> balance;  // Markdown balance table
  std::optional<std::string> chart;    // PNG of the balance
  std::vector<std::string> balanceFrom;  // JSON-line files of earlier runs: report on them, play nothing
  int towerCensus = 0;  // above 0: count the towers of levels 2..N on both clocks, and play nothing
  double stuckSeconds = 600;
  bool quiet = false;     // no per-play lines
  bool progress = true;
};

struct ParsedOptions {
  std::optional<SimOptions> options;  // nothing: print `message` and stop
  std::string message;
  int exitCode = 0;
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace sim
