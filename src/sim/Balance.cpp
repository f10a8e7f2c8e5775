#include "sim/Balance.h"

#include "sim/TempDir.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace sim {
namespace {

// Gold is decimal text of any length; the report only needs its size.
double GoldValue(const std::string& gold) {
  try {
    return gold.empty() ? 0.0 : std::stod(gold);
  } catch (...) {
    return 0.0;
  }
}

std::string Quoted(const std::filesystem::path& p) {
  std::string s = "'";
  for (char c : p.string()) s += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return s + "'";
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

bool Counted(const LevelPlay& p) { return p.outcome != Outcome::None; }

const char* const kBotOrder[] = {"skilled", "novice", "current"};

std::vector<std::string> BotsInOrder(const PlaysByBot& plays) {
  std::vector<std::string> bots;
  for (const char* b : kBotOrder)
    if (plays.count(b)) bots.push_back(b);
  for (const auto& [b, _] : plays)
    if (std::find(bots.begin(), bots.end(), b) == bots.end()) bots.push_back(b);
  return bots;
}

}  // namespace

std::vector<BalanceRow> BalanceByLevel(const std::vector<LevelPlay>& plays, int first, int last) {
  std::map<int, BalanceRow> byLevel;
  std::map<int, std::vector<double>> seconds;
  for (const LevelPlay& p : plays) {
    if (p.level < first || p.level > last || !Counted(p)) continue;
    BalanceRow& row = byLevel[p.level];
    row.level = p.level;
    ++row.plays;
    row.wins += p.outcome == Outcome::Win;
    row.rows = p.rows;
    row.goldAfter += GoldValue(p.goldAfter);
    row.simSeconds += p.simSeconds;
    row.goldEarned += double(p.goldEarned);
    row.goldSpent += double(p.goldSpent);
    seconds[p.level].push_back(p.simSeconds);
  }
  std::vector<BalanceRow> rows;
  for (auto& [level, row] : byLevel) {
    row.goldAfter /= row.plays;
    row.simSeconds /= row.plays;
    row.medianSeconds = Median(seconds[level]);
    rows.push_back(row);
  }
  return rows;
}

double MedianSeconds(const std::vector<LevelPlay>& plays, int first, int last) {
  std::vector<double> s;
  for (const LevelPlay& p : plays)
    if (Counted(p) && p.level >= first && p.level <= last) s.push_back(p.simSeconds);
  return Median(s);
}

std::vector<BalanceBand> BalanceBands(const std::vector<LevelPlay>& plays) {
  const auto rows = BalanceByLevel(plays, 1, 1 << 30);
  std::vector<BalanceBand> bands;
  auto bandOf = [](int level) { return level <= 2 ? 0 : (level - 1) / 10 + 1; };  // 1-2, 3-10, 11-20, ...
  for (const BalanceRow& r : rows) {
    const int b = bandOf(r.level);
    const int first = b == 0 ? 1 : b == 1 ? 3 : (b - 1) * 10 + 1;
    const int last = b == 0 ? 2 : b * 10;
    if (bands.empty() || bands.back().first != first) {
      bands.push_back({});
      bands.back().first = first;
      bands.back().last = last;
      bands.back().lowestRate = 2;
    }
    BalanceBand& band = bands.back();
    band.plays += r.plays;
    band.wins += r.wins;
    band.goldEarned += r.goldEarned;
    band.goldSpent += r.goldSpent;
    band.goldAfter += r.goldAfter * r.plays;
    if (r.WinRate() < band.lowestRate) band.lowestRate = r.WinRate(), band.lowestLevel = r.level;
  }
  for (BalanceBand& band : bands) {
    band.medianSeconds = MedianSeconds(plays, band.first, band.last);
    if (band.plays) band.goldEarned /= band.plays, band.goldSpent /= band.plays, band.goldAfter /= band.plays;
  }
  return bands;
}

std::string BalanceMarkdown(const PlaysByBot& plays) {
  std::string s;
  const auto bots = BotsInOrder(plays);
  for (const std::string& bot : bots) {
    const auto& p = plays.at(bot);
    s += fmt::format("### {} bot: {} plays, median play {:.1f} simulated s up to level 100\n\n", bot, p.size(),
                     MedianSeconds(p, 1, 100));
    s += "| levels | plays | wins | win rate | least won level | median play s | gold earned / play | gold spent / play | gold held after |\n"
         "|---|---:|---:|---:|---|---:|---:|---:|---:|\n";
    for (const BalanceBand& b : BalanceBands(p))
      s += fmt::format("| {}-{} | {} | {} | {:.0f}% | {} ({:.0f}%) | {:.1f} | {:.1f} | {:.1f} | {:.0f} |\n", b.first, b.last,
                       b.plays, b.wins, 100.0 * b.WinRate(), b.lowestLevel, 100.0 * b.lowestRate, b.medianSeconds,
                       b.goldEarned, b.goldSpent, b.goldAfter);
    s += "\n";
  }
  // Level by level, the bots side by side.
  std::map<std::string, std::map<int, BalanceRow>> rows;
  int top = 0;
  for (const std::string& bot : bots)
    for (const BalanceRow& r : BalanceByLevel(plays.at(bot), 1, 1 << 30)) rows[bot][r.level] = r, top = std::max(top, r.level);
  s += "### Level by level (win rate over plays, median play s)\n\n| level | rows |";
  for (const std::string& bot : bots) s += fmt::format(" {} | {} s |", bot, bot);
  s += "\n|---:|---:|";
  for (std::size_t i = 0; i < bots.size(); ++i) s += "---:|---:|";
  s += "\n";
  for (int level = 1; level <= top; ++level) {
    int rowCount = 0;
    std::string cells;
    for (const std::string& bot : bots) {
      const auto it = rows[bot].find(level);
      if (it == rows[bot].end()) {
        cells += " | |";
        continue;
      }
      rowCount = it->second.rows;
      cells += fmt::format(" {:.0f}% of {} | {:.1f} |", 100.0 * it->second.WinRate(), it->second.plays, it->second.medianSeconds);
    }
    s += fmt::format("| {} | {} |{}\n", level, rowCount, cells);
  }
  return s;
}

bool DrawBalanceChart(const PlaysByBot& plays, const std::filesystem::path& png, std::string& error) {
  const auto bots = BotsInOrder(plays);
  if (bots.empty()) {
    error = "no level was played: nothing to draw";
    return false;
  }
  const TempDir work;  // the data and the script gnuplot reads
  const std::filesystem::path script = work.Path() / "balance.gp";
  int top = 1;
  std::vector<std::filesystem::path> data;
  for (const std::string& bot : bots) {
    data.push_back(work.Path() / (bot + ".dat"));
    std::ofstream out(data.back());
    out << "# level win_rate gold_after median_play_seconds rows\n";
    for (const BalanceRow& r : BalanceByLevel(plays.at(bot), 1, 1 << 30)) {
      out << fmt::format("{} {:.4f} {:.2f} {:.2f} {}\n", r.level, 100.0 * r.WinRate(), std::max(1.0, r.goldAfter),
                         r.medianSeconds, r.rows);
      top = std::max(top, r.level);
    }
  }
  static const char* const kColours[] = {"#3a7bd5", "#e07000", "#888888", "#2e8b57"};
  auto plotAll = [&](int column) {
    std::string s = "plot ";
    for (std::size_t i = 0; i < bots.size(); ++i)
      s += fmt::format("{}{} using 1:{} with linespoints pt 7 ps 0.35 lw 1.5 lc rgb '{}' title '{}'", i ? ", " : "",
                       Quoted(data[i]), column, kColours[i % 4], bots[i]);
    return s + "\n";
  };
  {
    std::ofstream out(script);
    out << "set terminal pngcairo size 1100,1000 font 'DejaVu Sans,11'\n"
        << "set output " << Quoted(png) << "\n"
        << "set multiplot layout 3,1 title 'Level curve of the three bot players'\n"
        << "set grid\nset key bottom left opaque\nset xrange [0.5:" << top + 0.5 << "]\n"
        << "set ylabel 'win rate %'\nset yrange [0:105]\n"
        << plotAll(2)
        << "set key top left opaque\nset ylabel 'median play s'\nset autoscale y\nset yrange [0:*]\n"
        << plotAll(4)
        << "set ylabel 'gold held after'\nset logscale y\nset yrange [1:*]\nset xlabel 'level'\n"
        << plotAll(3)
        << "unset multiplot\n";
  }
  const int rc = std::system(("gnuplot " + Quoted(script) + " 2>&1").c_str());
  if (rc != 0) {
    error = fmt::format("gnuplot failed ({}); is it installed (scripts/setup)?", rc);
    return false;
  }
  return true;
}

}  // namespace sim
