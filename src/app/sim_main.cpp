// The headless play simulator: the real game on the virtual clock, played by a bot through the pointer,
// level after level, with a line per play, a summary, and optionally JSON lines, a recording, a replay
// check, the balance table and its chart. Exit codes: 0 done, 1 bad arguments, 2 a file could not be used,
// 3 a level got stuck, 4 a replay came out differently.
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <spdlog/sinks/sink.h>
#include "platform/store/SqliteStore.h"
#include "sim/Balance.h"
#include "sim/Bot.h"
#include "sim/GameHost.h"
#include "sim/Recording.h"
#include "sim/ReplayDriver.h"
#include "sim/Report.h"
#include "sim/SimOptions.h"
#include "sim/Simulator.h"
#include "sim/TempDir.h"
#include "sim/TowerCensus.h"
#include "sim/LoggedStore.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>

namespace {

// Where the per-play JSON lines go.
class JsonOut {
 public:
  bool Open(const std::optional<std::string>& path) {
    if (!path) return true;
    if (*path == "-") {
      toStdout_ = true;
      return true;
    }
    file_.open(*path, std::ios::trunc);
    return bool(file_);
  }
  void Line(const std::string& line) {
    if (toStdout_) std::printf("%s\n", line.c_str());
    else if (file_.is_open()) file_ << line << '\n' << std::flush;
  }
  bool ToStdout() const { return toStdout_; }

 private:
  std::ofstream file_;
  bool toStdout_ = false;
};

struct RunOutput {
  sim::SimResult result;
  sim::StoreSnapshot start;
};

// One run on one store: the store at `storePath` (made if missing).
std::optional<RunOutput> RunOnce(const std::filesystem::path& storePath, const sim::SimConfig& config,
                                 sim::InputDriver& driver, const sim::StoreSnapshot* seedStore,
                                 const sim::SimOptions& o, JsonOut& json) {
  engine::SqliteStore store(storePath);
  if (store.GetAccess() == engine::SqliteStore::Access::LockedByAnotherCopy) {
    std::fprintf(stderr, "merge_tower_sim: the save %s is in use by another running copy\n", storePath.c_str());
    return std::nullopt;
  }
  std::optional<sim::LoggedStore> logged;
  if (o.writeLog) {
    logged.emplace(store, *o.writeLog);
    if (!logged->Ok()) {
      std::fprintf(stderr, "merge_tower_sim: cannot write %s\n", o.writeLog->c_str());
      return std::nullopt;
    }
  }
  engine::KeyValueStore& played = logged ? static_cast<engine::KeyValueStore&>(*logged) : store;
  if (seedStore) seedStore->WriteTo(played);
  RunOutput out;
  out.start = sim::StoreSnapshot::Of(store.Values());
  auto host = sim::MakeGameHost(played);
  sim::Simulator simulator(*host, config);
  const bool table = !o.quiet && !json.ToStdout();
  const bool progress = o.progress && isatty(STDERR_FILENO);
  if (table) std::printf("%s\n", sim::TableHeader().c_str());
  simulator.onPlay = [&](const sim::LevelPlay& play) {
    if (progress) std::fprintf(stderr, "\r\033[K");
    if (table) std::printf("%s\n", sim::TableLine(play).c_str());
    std::fflush(stdout);
    json.Line(sim::PlayJson(play));
  };
  if (progress)
    simulator.onProgress = [](const sim::SimProgress& p) {
      std::fprintf(stderr, "\r\033[K%s", sim::ProgressText(p).c_str());
    };
  out.result = simulator.Run(driver);
  if (progress) std::fprintf(stderr, "\r\033[K");
  return out;
}

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::trunc);
  f << text;
  return bool(f);
}

int WriteBalance(const sim::PlaysByBot& plays, const sim::SimOptions& o) {
  if (o.balance && !WriteText(*o.balance, sim::BalanceMarkdown(plays))) {
    std::fprintf(stderr, "merge_tower_sim: cannot write %s\n", o.balance->c_str());
    return 2;
  }
  std::string error;
  if (o.chart && !sim::DrawBalanceChart(plays, *o.chart, error)) {
    std::fprintf(stderr, "merge_tower_sim: %s\n", error.c_str());
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const auto parsed = sim::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.options) {
    std::fputs(parsed.message.c_str(), parsed.exitCode ? stderr : stdout);
    return parsed.exitCode;
  }
  const sim::SimOptions& o = *parsed.options;
  // The game's own lines stay in the log record; the console shows only what went wrong.
  for (auto& sink : engine::log::Logger().sinks()) sink->set_level(spdlog::level::warn);

  if (o.towerCensus > 0) {
    const auto wall = sim::TowerCensus(sim::CountLevels(2, o.towerCensus, sim::CensusClock::Wall, 0));
    const auto virt = sim::CountLevels(2, o.towerCensus, sim::CensusClock::Virtual,
                                       engine::RuntimeOptions{}.virtualStartTicks + std::int64_t(o.seed) * 10'000'019);
    std::printf("Towers of levels 2-%d:\n\n%s\nlargest difference of the shares: %.2f points\n", o.towerCensus,
                sim::CensusMarkdown(wall, virt).c_str(), sim::LargestShareGap(wall, virt));
    return 0;
  }

  if (!o.balanceFrom.empty()) {
    sim::PlaysByBot plays;
    for (const std::string& file : o.balanceFrom) {
      std::ifstream in(file);
      if (!in) {
        std::fprintf(stderr, "merge_tower_sim: cannot read %s\n", file.c_str());
        return 2;
      }
      for (std::string line; std::getline(in, line);)
        if (auto p = sim::PlayFromJson(line)) plays[p->bot].push_back(*p);
    }
    return WriteBalance(plays, o);
  }

  JsonOut json;
  if (!json.Open(o.json)) {
    std::fprintf(stderr, "merge_tower_sim: cannot write %s\n", o.json->c_str());
    return 2;
  }

  std::optional<sim::Recording> replay;
  if (o.replay) {
    std::string error;
    replay = sim::Recording::Load(*o.replay, error);
    if (!replay) {
      std::fprintf(stderr, "merge_tower_sim: %s\n", error.c_str());
      return 2;
    }
  }

  std::vector<sim::LevelPlay> allPlays;
  sim::SimResult last;
  for (int run = 0; run < o.runs; ++run) {
    sim::SimConfig config;
    config.seed = replay ? replay->seed : o.seed + std::uint32_t(run);
    config.plays = replay ? replay->plays : o.levels;
    config.stopAtLevel = replay ? 0 : o.toLevel;
    config.stuckSeconds = o.stuckSeconds;
    config.bot = o.bot;
    config.keepBusLines = bool(o.busLog);
    config.recordInput = bool(o.record);
    if (o.runs > 1 && !o.quiet) std::printf("run %d of %d, seed %u\n", run + 1, o.runs, config.seed);

    sim::TempDir temp;  // the fresh store, unless one was named
    const std::filesystem::path storePath = o.store && !replay ? std::filesystem::path(*o.store) : temp.Path() / "save.db";
    sim::Bot bot(sim::BotKindNamed(o.bot).value_or(sim::BotKind::Current), config.seed);
    std::unique_ptr<sim::ReplayDriver> replayer;
    if (replay) replayer = std::make_unique<sim::ReplayDriver>(replay->input);
    sim::InputDriver& driver = replayer ? static_cast<sim::InputDriver&>(*replayer) : bot;
    auto out = RunOnce(storePath, config, driver, replay ? &replay->store : nullptr, o, json);
    if (!out) return 2;
    last = std::move(out->result);
    allPlays.insert(allPlays.end(), last.plays.begin(), last.plays.end());

    const sim::Summary summary = sim::Summarize(last);
    if (!json.ToStdout()) std::printf("%s", sim::SummaryText(summary).c_str());
    json.Line(sim::SummaryJson(summary, last));
    if (o.busLog) {
      std::string text;
      for (const auto& line : last.busLines) text += line + '\n';
      if (!WriteText(*o.busLog, text)) std::fprintf(stderr, "merge_tower_sim: cannot write %s\n", o.busLog->c_str());
    }
    if (o.record) {
      sim::Recording rec;
      rec.seed = config.seed;
      rec.plays = int(last.plays.size());
      rec.store = out->start;
      rec.input = last.input;
      for (const auto& p : last.plays) rec.outcomes.push_back(sim::OutcomeName(p.outcome));
      rec.busCount = last.busCount;
      rec.busDigest = last.busDigest;
      rec.frames = last.frames;
      std::string error;
      if (!rec.Save(*o.record, error)) {
        std::fprintf(stderr, "merge_tower_sim: %s\n", error.c_str());
        return 2;
      }
    }
    if (last.stuck) {
      std::fprintf(stderr, "merge_tower_sim: %s\n", last.message.c_str());
      return 3;
    }
  }

  if (o.balance || o.chart) {
    sim::PlaysByBot plays;
    plays[o.bot] = allPlays;
    if (const int rc = WriteBalance(plays, o); rc != 0) return rc;
  }

  if (replay) {
    std::vector<std::string> outcomes;
    for (const auto& p : last.plays) outcomes.push_back(sim::OutcomeName(p.outcome));
    if (outcomes != replay->outcomes || last.busDigest != replay->busDigest || last.busCount != replay->busCount ||
        last.frames != replay->frames) {
      std::fprintf(stderr,
                   "merge_tower_sim: the replay came out differently: %zu plays, %llu bus events, digest %016llx, "
                   "%lld frames; recorded %zu plays, %llu events, digest %016llx, %lld frames\n",
                   outcomes.size(), (unsigned long long)last.busCount, (unsigned long long)last.busDigest,
                   (long long)last.frames, replay->outcomes.size(), (unsigned long long)replay->busCount,
                   (unsigned long long)replay->busDigest, (long long)replay->frames);
      return 4;
    }
    std::printf("replay matches the recording: %zu plays, %llu bus events over %lld frames\n", outcomes.size(),
                (unsigned long long)last.busCount, (long long)last.frames);
  }
  return 0;
}
