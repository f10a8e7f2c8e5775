#pragma once
// The level curve from many plays, for each kind of bot: per level how often it won, how long a play took
// and the gold it held after; per band of ten levels the same with the gold earned and spent; as a Markdown
// report and as a chart drawn by gnuplot.
#include "sim/LevelPlay.h"

#include <filesystem>
#include <map>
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
  double medianSeconds = 0;
  double goldEarned = 0, goldSpent = 0;  // totals over the plays
  double WinRate() const { return plays ? double(wins) / plays : 0.0; }
};

struct BalanceBand {
  int first = 0, last = 0;  // levels
  int plays = 0, wins = 0;
  int lowestLevel = 0;      // the level of the band won least often, and its rate
  double lowestRate = 0;
  double medianSeconds = 0;
  double goldEarned = 0, goldSpent = 0;  // per play
  double goldAfter = 0;                  // mean gold held after the band's plays
  double WinRate() const { return plays ? double(wins) / plays : 0.0; }
};

// Rows for levels first..last that were played at least once.
std::vector<BalanceRow> BalanceByLevel(const std::vector<LevelPlay>& plays, int first, int last);
// Bands 1-2 (the tutorial), 3-10, 11-20, ... of the rows.
std::vector<BalanceBand> BalanceBands(const std::vector<LevelPlay>& plays);
// The median play length of levels first..last.
double MedianSeconds(const std::vector<LevelPlay>& plays, int first, int last);

// The plays of each bot, by its name.
using PlaysByBot = std::map<std::string, std::vector<LevelPlay>>;
std::string BalanceMarkdown(const PlaysByBot& plays);
// Writes `png` with gnuplot; false with `error` when gnuplot is missing or fails.
bool DrawBalanceChart(const PlaysByBot& plays, const std::filesystem::path& png, std::string& error);

}  // namespace sim
