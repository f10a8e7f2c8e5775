#pragma once
// The level curve from many plays: per level number, how often the bot won it, the gold it held after and
// how long a play took; as a Markdown table and as a chart drawn by gnuplot.
#include "sim/LevelPlay.h"

#include <filesystem>
#include <string>
#include <vector>

namespace sim {

struct BalanceRow {
  int level = 0;
  int plays = 0;
  int wins = 0;
  int rows = 0;             // the tower's rows (the same for every play of the level)
  double goldAfter = 0;     // mean stored gold at the end of the level's plays
  double simSeconds = 0;    // mean simulated length of a play
  double WinRate() const { return plays ? double(wins) / plays : 0.0; }
};

// Rows for levels first..last that were played at least once.
std::vector<BalanceRow> BalanceByLevel(const std::vector<LevelPlay>& plays, int first, int last);
std::string BalanceMarkdown(const std::vector<BalanceRow>& rows);
// Writes `png` with gnuplot; false with `error` when gnuplot is missing or fails.
bool DrawBalanceChart(const std::vector<BalanceRow>& rows, const std::filesystem::path& png, std::string& error);

}  // namespace sim
