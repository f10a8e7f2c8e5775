#include "sim/Balance.h"

#include "sim/TempDir.h"

#include <fmt/format.h>

#include <cstdlib>
#include <fstream>
#include <map>

namespace sim {
namespace {

// Gold is decimal text of any length; the chart only needs its size.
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

}  // namespace

std::vector<BalanceRow> BalanceByLevel(const std::vector<LevelPlay>& plays, int first, int last) {
  std::map<int, BalanceRow> byLevel;
  for (const LevelPlay& p : plays) {
    if (p.level < first || p.level > last || p.outcome == Outcome::None) continue;
    BalanceRow& row = byLevel[p.level];
    row.level = p.level;
    ++row.plays;
    row.wins += p.outcome == Outcome::Win;
    row.rows = p.rows;
    row.goldAfter += GoldValue(p.goldAfter);
    row.simSeconds += p.simSeconds;
  }
  std::vector<BalanceRow> rows;
  for (auto& [level, row] : byLevel) {
    row.goldAfter /= row.plays;
    row.simSeconds /= row.plays;
    rows.push_back(row);
  }
  return rows;
}

std::string BalanceMarkdown(const std::vector<BalanceRow>& rows) {
  std::string s = "| level | rows | plays | wins | win rate | gold after | play s |\n|---:|---:|---:|---:|---:|---:|---:|\n";
  for (const BalanceRow& r : rows)
    s += fmt::format("| {} | {} | {} | {} | {:.0f}% | {:.0f} | {:.1f} |\n", r.level, r.rows, r.plays, r.wins,
                     100.0 * r.WinRate(), r.goldAfter, r.simSeconds);
  return s;
}

bool DrawBalanceChart(const std::vector<BalanceRow>& rows, const std::filesystem::path& png, std::string& error) {
  if (rows.empty()) {
    error = "no level was played: nothing to draw";
    return false;
  }
  const TempDir work;  // the data and the script gnuplot reads
  const std::filesystem::path data = work.Path() / "balance.dat", script = work.Path() / "balance.gp";
  {
    std::ofstream out(data);
    out << "# level win_rate gold_after play_seconds rows\n";
    for (const BalanceRow& r : rows)
      out << fmt::format("{} {:.4f} {:.2f} {:.2f} {}\n", r.level, 100.0 * r.WinRate(), r.goldAfter, r.simSeconds, r.rows);
  }
  {
    std::ofstream out(script);
    out << "set terminal pngcairo size 1100,900 font 'DejaVu Sans,11'\n"
        << "set output " << Quoted(png) << "\n"
        << "set multiplot layout 3,1 title 'Level curve of the bot player'\n"
        << "set grid\nset xrange [0.5:" << rows.back().level + 0.5 << "]\n"
        << "set ylabel 'win rate %'\nset yrange [0:105]\n"
        << "plot " << Quoted(data) << " using 1:2 with boxes fill solid 0.6 lc rgb '#3a7bd5' notitle\n"
        << "set ylabel 'gold after'\nset autoscale y\n"
        << "plot " << Quoted(data) << " using 1:3 with linespoints pt 7 ps 0.6 lc rgb '#e0a800' notitle\n"
        << "set ylabel 'play length s'\nset xlabel 'level'\n"
        << "plot " << Quoted(data) << " using 1:4 with linespoints pt 7 ps 0.6 lc rgb '#2e8b57' title 'simulated s', "
        << Quoted(data) << " using 1:5 with lines dt 2 lc rgb '#888888' title 'rows'\n"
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
