#include "sim/Report.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace sim {
namespace {

std::string BallList(const std::vector<int>& balls) {
  if (balls.empty()) return "-";
  std::string s;
  for (int level : balls) s += (s.empty() ? "" : ",") + std::to_string(level);
  return s;
}

// Long amounts cut in the middle, so the table keeps its columns.
std::string Gold(const std::string& g) { return g.size() <= 10 ? g : g.substr(0, 4) + ".." + g.substr(g.size() - 4); }

}  // namespace

Summary Summarize(const SimResult& result) {
  Summary s;
  int lossesInARow = 0;
  for (const LevelPlay& p : result.plays) {
    ++s.plays;
    if (p.outcome == Outcome::Win) {
      ++s.wins;
      lossesInARow = 0;
    } else {
      s.mostLossesInARow = std::max(s.mostLossesInARow, ++lossesInARow);
    }
    s.goldCurve.push_back(p.goldAfter);
  }
  s.slowestFrameMs = result.slowestFrameMs;
  s.slowestFramePlay = result.slowestFramePlay;
  s.simSeconds = result.simSeconds;
  s.wallSeconds = result.wallSeconds;
  return s;
}

std::string TableHeader() {
  return fmt::format("{:>5} {:>6} {:<7} {:>5} {:>6} {:<18} {:>10} {:>10} {:>8} {:>9}", "play", "level", "outcome",
                     "rows", "slabs", "balls dropped", "gold in", "gold out", "sim s", "wall ms");
}

std::string TableLine(const LevelPlay& p) {
  std::string balls = BallList(p.balls);
  if (balls.size() > 18) balls = balls.substr(0, 16) + "..";
  return fmt::format("{:>5} {:>6} {:<7} {:>5} {:>6} {:<18} {:>10} {:>10} {:>8.1f} {:>9.1f}", p.play, p.level,
                     OutcomeName(p.outcome), p.rows, p.slabs, balls, Gold(p.goldBefore), Gold(p.goldAfter),
                     p.simSeconds, p.wallMs);
}

std::string SummaryText(const Summary& s) {
  std::string curve;
  const std::size_t step = s.goldCurve.size() > 24 ? s.goldCurve.size() / 24 + 1 : 1;
  for (std::size_t i = 0; i < s.goldCurve.size(); i += step) curve += (curve.empty() ? "" : " ") + Gold(s.goldCurve[i]);
  if (!s.goldCurve.empty() && (s.goldCurve.size() - 1) % step != 0) curve += " " + Gold(s.goldCurve.back());
  return fmt::format(
      "plays {}  wins {}  win rate {:.0f}%  most losses in a row {}\n"
      "gold after each play{}: {}\n"
      "slowest frame {:.2f} ms (play {})  simulated {:.0f} s in {:.2f} s wall: {:.0f}x real time\n",
      s.plays, s.wins, 100.0 * s.WinRate(), s.mostLossesInARow, step > 1 ? fmt::format(" (every {}th)", step) : "",
      curve.empty() ? "-" : curve, s.slowestFrameMs, s.slowestFramePlay, s.simSeconds, s.wallSeconds, s.SpeedUp());
}

std::string PlayJson(const LevelPlay& p) {
  nlohmann::ordered_json j;
  j["play"] = p.play;
  j["level"] = p.level;
  j["outcome"] = OutcomeName(p.outcome);
  j["rows"] = p.rows;
  j["slabs"] = p.slabs;
  j["balls"] = p.balls;
  j["gold_before"] = p.goldBefore;
  j["gold_after"] = p.goldAfter;
  j["gold_earned"] = p.goldEarned;
  j["gold_spent"] = p.goldSpent;
  j["bot"] = p.bot;
  j["sim_seconds"] = p.simSeconds;
  j["wall_ms"] = p.wallMs;
  j["slowest_frame_ms"] = p.slowestFrameMs;
  j["frames"] = p.frames;
  j["rss_kb"] = p.rssKb;
  j["open_files"] = p.openFiles;
  j["objects_at_load"] = p.objects;
  return j.dump();
}

std::optional<LevelPlay> PlayFromJson(const std::string& line) {
  const auto j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("play") || !j.contains("outcome")) return std::nullopt;
  LevelPlay p;
  try {
    p.play = j.value("play", 0);
    p.level = j.value("level", 0);
    const std::string outcome = j.value("outcome", "none");
    p.outcome = outcome == "win" ? Outcome::Win : outcome == "loss" ? Outcome::Loss : Outcome::None;
    p.rows = j.value("rows", 0);
    p.slabs = j.value("slabs", 0);
    p.balls = j.value("balls", std::vector<int>{});
    p.goldBefore = j.value("gold_before", "");
    p.goldAfter = j.value("gold_after", "");
    p.goldEarned = j.value("gold_earned", std::int64_t(0));
    p.goldSpent = j.value("gold_spent", std::int64_t(0));
    p.bot = j.value("bot", "current");
    p.simSeconds = j.value("sim_seconds", 0.0);
    p.wallMs = j.value("wall_ms", 0.0);
    p.frames = j.value("frames", std::int64_t(0));
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
  return p;
}

std::string SummaryJson(const Summary& s, const SimResult& r) {
  nlohmann::ordered_json j;
  j["summary"] = true;
  j["plays"] = s.plays;
  j["wins"] = s.wins;
  j["win_rate"] = s.WinRate();
  j["most_losses_in_a_row"] = s.mostLossesInARow;
  j["gold_curve"] = s.goldCurve;
  j["slowest_frame_ms"] = s.slowestFrameMs;
  j["slowest_frame_play"] = s.slowestFramePlay;
  j["sim_seconds"] = s.simSeconds;
  j["wall_seconds"] = s.wallSeconds;
  j["frames"] = r.frames;
  j["bus_events"] = r.busCount;
  j["bus_digest"] = fmt::format("{:016x}", r.busDigest);
  j["stuck"] = r.stuck;
  if (r.stuck) j["message"] = r.message;
  return j.dump();
}

std::string ProgressText(const SimProgress& p) {
  return fmt::format("[{:>4}/{}] level {} · {} wins · {:.0f} s simulated", p.playsDone, p.playsWanted, p.level,
                     p.wins, p.simSeconds);
}

}  // namespace sim
