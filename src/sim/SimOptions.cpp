#include "sim/SimOptions.h"

#include <fmt/format.h>

#include <charconv>

namespace sim {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

std::string UsageText() {
  return "usage: merge_tower_sim [options]\n"
         "  --levels N         level plays to make (default 12)\n"
         "  --to-level N       play until level N is reached (with --levels as the most plays)\n"
         "  --runs K           K runs on fresh stores with seeds S, S+1, ... (balance over many players)\n"
         "  --seed S           seed of the virtual clock and the random numbers (default 1)\n"
         "  --bot KIND         who plays: current (swipes when the balls are stuck), skilled (aims gaps under\n"
         "                     the lowest ball with a person's reaction and speed) or novice (late, rough)\n"
         "  --store FILE       play on this save file (default: a fresh temporary store; never your own save)\n"
         "  --json FILE        JSON lines: one per play and a summary (\"-\": standard output)\n"
         "  --record FILE      save the seed, the store and the input of this play to FILE\n"
         "  --replay FILE      play a recording again and check it comes out the same, frame for frame\n"
         "  --bus-log FILE     every event of the game's event bus with its frame\n"
         "  --write-log FILE   append a JSON line before and after every store write (kept through a kill)\n"
         "  --balance FILE     the balance table by level (Markdown)\n"
         "  --chart FILE.png   the balance chart (win rate, gold, play length by level; needs gnuplot)\n"
         "  --balance-from F   (repeatable) make --balance and --chart from the plays in these --json files\n"
         "                     (several runs and bots, e.g. from scripts/balance), and play nothing\n"
         "  --tower-census N   build the towers of levels 2..N on the wall clock and on the virtual clock and\n"
         "                     compare what they are made of (slab kinds, sizes, mixed rows); plays nothing\n"
         "  --stuck-seconds S  simulated seconds a play may take before the run counts as stuck (default 600)\n"
         "  --quiet            no line per play    --no-progress  no progress line\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  SimOptions o;
  ParsedOptions parsed;
  bool levelsGiven = false;
  auto fail = [&](std::string why) {
    parsed.message = fmt::format("merge_tower_sim: {}\n{}", why, UsageText());
    parsed.exitCode = 1;
    return parsed;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "-h" || a == "--help") {
      parsed.message = UsageText();
      return parsed;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--no-progress") {
      o.progress = false;
    } else if (!value(v)) {
      return fail(a.rfind("--", 0) == 0 ? fmt::format("{} needs a value", a) : fmt::format("unknown argument {}", a));
    } else if (a == "--levels") {
      levelsGiven = true;
      if (!ParseNumber(v, o.levels, 1, 10'000'000)) return fail("--levels takes a whole number from 1");
    } else if (a == "--to-level") {
      if (!ParseNumber(v, o.toLevel, 2, 10'000'000)) return fail("--to-level takes a whole number from 2");
    } else if (a == "--runs") {
      if (!ParseNumber(v, o.runs, 1, 10'000)) return fail("--runs takes a whole number from 1");
    } else if (a == "--seed") {
      if (!ParseNumber(v, o.seed, 0u, 0xFFFFFFFFu)) return fail("--seed takes a whole number from 0 to 4294967295");
    } else if (a == "--balance-from") {
      o.balanceFrom.push_back(v);
    } else if (a == "--tower-census") {
      if (!ParseNumber(v, o.towerCensus, 2, 100'000)) return fail("--tower-census takes a level number from 2");
    } else if (a == "--stuck-seconds") {
      int s = 0;
      if (!ParseNumber(v, s, 10, 1'000'000)) return fail("--stuck-seconds takes whole seconds from 10");
      o.stuckSeconds = s;
    } else if (a == "--bot") {
      if (v != "current" && v != "skilled" && v != "novice") return fail("--bot takes current, skilled or novice");
      o.bot = v;
    } else if (a == "--store") {
      o.store = v;
    } else if (a == "--json") {
      o.json = v;
    } else if (a == "--record") {
      o.record = v;
    } else if (a == "--replay") {
      o.replay = v;
    } else if (a == "--bus-log") {
      o.busLog = v;
    } else if (a == "--write-log") {
      o.writeLog = v;
    } else if (a == "--balance") {
      o.balance = v;
    } else if (a == "--chart") {
      o.chart = v;
    } else {
      return fail(fmt::format("unknown option {}", a));
    }
  }
  if (o.toLevel > 0 && !levelsGiven) o.levels = 10'000'000;  // as many plays as reaching the level takes
  if (o.runs > 1 && (o.store || o.record || o.replay))
    return fail("--runs plays on fresh stores: it goes with neither --store, --record nor --replay");
  if (o.replay && o.record) return fail("--replay and --record do not go together");
  parsed.options = o;
  return parsed;
}

}  // namespace sim
