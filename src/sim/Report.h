#pragma once
// What the simulator prints: a line per level play, a summary at the end, and the same as JSON lines.
#include "sim/LevelPlay.h"
#include "sim/Simulator.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Summary {
  int plays = 0;
  int wins = 0;
  int mostLossesInARow = 0;
  std::vector<std::string> goldCurve;  // the stored gold after each play
  double slowestFrameMs = 0;
  int slowestFramePlay = 0;
  double simSeconds = 0;
  double wallSeconds = 0;
  double WinRate() const { return plays ? double(wins) / plays : 0.0; }
  double SpeedUp() const { return wallSeconds > 0 ? simSeconds / wallSeconds : 0.0; }
};

Summary Summarize(const SimResult& result);

std::string TableHeader();
std::string TableLine(const LevelPlay& play);
std::string SummaryText(const Summary& summary);
std::string PlayJson(const LevelPlay& play);
// A play read back from its JSON line (nothing for a summary line or a line that is not a play).
std::optional<LevelPlay> PlayFromJson(const std::string& line);
std::string SummaryJson(const Summary& summary, const SimResult& result);
// "[ 5/12] level 4 · 3 wins · 81 s simulated" (no line end: it is redrawn in place).
std::string ProgressText(const SimProgress& progress);

}  // namespace sim
