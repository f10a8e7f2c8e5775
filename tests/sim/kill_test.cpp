// Real play killed at random moments: the simulator plays on a file store in a child process that gets
// SIGKILL after a random wall time, over and over on the same store. After every kill the store must open
// as the database it was, every record must read without repair, the level never goes down, and the next run
// must start from what was found (the level of its first play is the one read after the previous kill, once a
// win's journal left by the kill was finished as the game's start would).
//
// The simulator notes every store write before and after it (--write-log). Replaying the finished writes of
// the killed run on the store as it was before the run gives what the store must hold; when a write was
// under way at the kill, the store may hold it too, but nothing else: every key (gold, level, layout, price,
// level data, tutorial, settings, the win journal, the data version) must equal one of the two states
// exactly. So no finished write is lost, nothing is half written, and since the game writes one value after
// the other, a purchase (the layout with the new ball first, then the lowered gold) whose gold is on disk has
// its ball on disk too. The two promises to the player are also checked as they stand: the gold on disk is
// never below the last gold stored before the kill (unless the write under way was a gold write), and when
// a purchase's lowered gold is on disk with no layout written since, the bought ball is on the table; and every
// purchase in the log wrote its layout with the new ball just before the lowered gold. Every other kill comes
// a few log lines after its random time, so that many kills land inside a write or between two in a row.
//
// MT_KILLS sets the number of kills (20 by default); `bash scripts/killtest 100` runs the long version.
#include "currency/CurrencyData.h"
#include "flow/LevelAdvance.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "save/GameData.h"
#include "save/GamePrefKeys.h"
#include "save/RecordJson.h"
#include "sim/Recording.h"
#include "sim/TempDir.h"
#include "sim/WriteLog.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <variant>

namespace {

struct LastPlay {
  int level = 0;
  bool win = false;
  int firstLevel = 0;  // level of the run's first reported play; 0 when none was reported
  int plays = 0;
};

LastPlay ReadPlays(const std::filesystem::path& jsonl) {
  LastPlay last;
  std::ifstream in(jsonl);
  std::string line;
  while (std::getline(in, line)) {
    const auto j = nlohmann::json::parse(line, nullptr, false);  // the line being written at the kill may be cut
    if (j.is_discarded() || !j.contains("level")) continue;
    last.level = j["level"].get<int>();
    last.win = j["outcome"] == "win";
    if (last.plays++ == 0) last.firstLevel = last.level;
  }
  return last;
}

std::size_t LinesOf(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::size_t(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// Starts the simulator on `store` and kills it after `afterMs` of wall time, then (when `atLine` > 0) as
// soon as its write log has grown by `atLine` lines: a write just started or just ended, often one of a few
// written in a row. False when it ended by itself.
bool RunAndKill(const std::filesystem::path& store, const std::filesystem::path& jsonl,
                const std::filesystem::path& writeLog, unsigned seed, int afterMs, int atLine) {
  const std::string storeArg = store.string(), jsonArg = jsonl.string(), logArg = writeLog.string(),
                    seedArg = std::to_string(seed);
  const pid_t child = fork();
  if (child == 0) {
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) {
      dup2(devnull, STDOUT_FILENO);
      dup2(devnull, STDERR_FILENO);
    }
    execl(MT_SIM_EXE, MT_SIM_EXE, "--store", storeArg.c_str(), "--json", jsonArg.c_str(), "--write-log", logArg.c_str(),
          "--seed", seedArg.c_str(),
          "--levels", "100000", "--quiet", "--no-progress", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
  if (atLine > 0) {
    const std::size_t target = LinesOf(writeLog) + std::size_t(atLine);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (LinesOf(writeLog) < target && std::chrono::steady_clock::now() < giveUp)
      std::this_thread::sleep_for(std::chrono::microseconds(20));
  }
  const bool killed = kill(child, SIGKILL) == 0;
  int status = 0;
  waitpid(child, &status, 0);
  return killed && WIFSIGNALED(status);
}

using StoreState = std::map<std::string, std::variant<std::int32_t, std::string>>;

StoreState StateOf(const engine::MemoryStore& store) {
  StoreState state;
  for (auto& [key, value] : sim::StoreSnapshot::Of(store).values) state.emplace(std::move(key), std::move(value));
  return state;
}

std::optional<std::string> TextOf(const StoreState& state, std::string_view key) {
  const auto it = state.find(std::string(key));
  if (it == state.end() || !std::holds_alternative<std::string>(it->second)) return std::nullopt;
  return std::get<std::string>(it->second);
}

std::optional<Position_Struct> LayoutOf(const StoreState& state) {
  const auto text = TextOf(state, GamePrefKeys::BallData);
  std::string error;
  return text ? record_json::ParsePositionStruct(*text, error) : std::nullopt;
}

// A purchase found in the log: its gold write and the slot its layout write (the write just before) filled.
struct Purchase {
  std::size_t goldWrite = 0;
  int slot = -1;  // -1: the write before the lowered gold did not add a ball
};

// What a killed run's log says the store must hold.
struct Expected {
  StoreState done;                         // after every finished write
  std::optional<StoreState> pending;       // with the write under way at the kill applied too
  std::optional<sim::LoggedWrite> underWay;
  std::vector<std::string> keys;  // the key of each write in the log
  std::size_t finished = 0;
  std::vector<std::string> refused;  // finished writes that reported they did not reach the file
  std::vector<Purchase> purchases;
};

std::string Describe(const sim::LoggedWrite& w) {
  return "write " + w.key + (w.op == sim::LoggedWrite::Op::CopyValue ? " from " + w.from : std::string());
}

// Replays `writes` in order on `start`.
Expected Replay(const engine::MemoryStore& start, const std::vector<sim::LoggedWrite>& writes) {
  Expected e;
  for (const auto& w : writes) e.keys.push_back(w.key);
  engine::MemoryStore model = start;
  StoreState before = StateOf(model), beforePrevious;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const sim::LoggedWrite& w = writes[i];
    if (!w.result) {  // under way: only the last write can be (the game writes one value at a time)
      EXPECT_EQ(i + 1, writes.size()) << Describe(w) << " has no end but later writes do";
      e.done = before;
      e.underWay = w;
    }
    const bool applied = w.ApplyTo(model);
    if (w.result && *w.result != applied) e.refused.push_back(Describe(w));
    if (w.result) ++e.finished;

    StoreState after = StateOf(model);
    const auto oldGold = TextOf(before, GamePrefKeys::Gold), newGold = TextOf(after, GamePrefKeys::Gold);
    if (w.key == GamePrefKeys::Gold && oldGold && newGold && !CurrencyData::GreateNumberCheck(*newGold, *oldGold)) {
      Purchase p{i, -1};
      if (i > 0 && writes[i - 1].key == GamePrefKeys::BallData) {
        const auto from = LayoutOf(beforePrevious), to = LayoutOf(before);
        for (std::size_t s = 0; from && to && s < to->Level.size() && s < from->Level.size(); ++s)
          if (from->Level[s] == 0 && to->Level[s] == 1) p.slot = int(s);
      }
      e.purchases.push_back(p);
    }
    beforePrevious = std::move(before);
    before = std::move(after);
  }
  if (e.underWay) e.pending = before;
  else e.done = before;
  return e;
}

std::string Excerpt(const StoreState& state, const std::string& key) {
  const auto it = state.find(key);
  if (it == state.end()) return "(missing)";
  if (const auto* i = std::get_if<std::int32_t>(&it->second)) return std::to_string(*i);
  const auto& text = std::get<std::string>(it->second);
  return '"' + (text.size() > 60 ? text.substr(0, 60) + "..." : text) + '"';
}

bool SameValue(const StoreState& a, const StoreState& b, const std::string& key) {
  const auto x = a.find(key), y = b.find(key);
  return x == a.end() || y == b.end() ? (x == a.end()) == (y == b.end()) : x->second == y->second;
}

// Keys whose value on disk is neither the finished state's nor (for the key under way) the pending one's.
std::vector<std::string> LostKeys(const StoreState& disk, const Expected& e) {
  std::set<std::string> keys;
  for (const auto* state : {&disk, &e.done})
    for (const auto& [key, value] : *state) keys.insert(key);
  std::vector<std::string> lost;
  for (const auto& key : keys) {
    if (SameValue(disk, e.done, key)) continue;
    if (e.underWay && e.underWay->key == key && SameValue(disk, *e.pending, key)) continue;
    lost.push_back(key + ": " + Excerpt(disk, key) + " on disk, " + Excerpt(e.done, key) + " written");
  }
  return lost;
}

// How many of the log's writes the store on disk holds: the finished ones, and the one under way if it landed.
std::size_t WritesOnDisk(const StoreState& disk, const Expected& e) {
  return e.underWay && disk == *e.pending ? e.keys.size() : e.finished;
}

struct PurchaseCount {
  std::size_t checked = 0;  // purchases whose gold is on disk with their layout the last one on disk
  std::size_t atKill = 0;   // of them, the kill came at the gold write (under way or the last on disk)
};

// The player's two promises: the gold on disk is never below the last gold stored (only a gold write under
// way may lower it), and a purchase whose lowered gold is on disk has its ball on the table.
PurchaseCount CheckGoldAndPurchases(const StoreState& disk, const Expected& e, int kill) {
  const bool goldUnderWay = e.underWay && e.underWay->key == GamePrefKeys::Gold;
  if (const auto stored = TextOf(e.done, GamePrefKeys::Gold); stored && !goldUnderWay) {
    const auto onDisk = TextOf(disk, GamePrefKeys::Gold);
    EXPECT_TRUE(onDisk && CurrencyData::GreateNumberCheck(*onDisk, *stored))
        << "kill " << kill << ": gold " << onDisk.value_or("(missing)") << " on disk, " << *stored << " stored";
  }
  PurchaseCount count;
  const std::size_t onDisk = WritesOnDisk(disk, e);
  for (const Purchase& p : e.purchases) {
    // What keeps a kill from ever parting gold from its ball: the layout is written first, every time.
    EXPECT_GE(p.slot, 0) << "kill " << kill << ": gold was lowered without a layout with a new ball just before";
    if (p.goldWrite >= onDisk) continue;
    const auto later = e.keys.begin() + std::ptrdiff_t(p.goldWrite) + 1;
    if (std::find(later, e.keys.begin() + std::ptrdiff_t(onDisk), GamePrefKeys::BallData) !=
        e.keys.begin() + std::ptrdiff_t(onDisk))
      continue;  // the table changed since; that layout is checked as a write like any other
    ++count.checked;
    count.atKill += p.goldWrite + 1 == onDisk || (e.underWay && p.goldWrite + 1 == e.keys.size());
    const auto table = LayoutOf(disk);
    EXPECT_TRUE(p.slot >= 0 && table && std::size_t(p.slot) < table->Level.size() &&
                table->Level[std::size_t(p.slot)] == 1)
        << "kill " << kill << ": the ball bought into slot " << p.slot << " is not on the table";
  }
  return count;
}

int KillCount() {
  const char* n = std::getenv("MT_KILLS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 20;
}

}  // namespace

TEST(KilledPlay, EveryKillLeavesAStoreThatOpensReadsAndContinuesWithNoFinishedWriteLost) {
  sim::TempDir dir;
  const auto store = dir.Path() / "save.db";
  const auto jsonl = dir.Path() / "plays.jsonl";
  const auto writeLog = dir.Path() / "writes.jsonl";
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> afterMs(150, 1500);
  std::uniform_int_distribution<int> atLine(1, 6);  // every other kill comes at a write
  const int kills = KillCount();
  int storedLevel = 1, levelsGained = 0, killsSurvived = 0, journalsLeft = 0;
  std::size_t writesChecked = 0, writesLost = 0, underWay = 0, underWayOnDisk = 0, purchasesChecked = 0, purchasesAtKill = 0;
  engine::MemoryStore start;  // the store before the run: empty, then as left by the previous kill's checks

  for (int k = 0; k < kills; ++k) {
    std::filesystem::remove(jsonl);
    std::filesystem::remove(writeLog);
    const bool killed = RunAndKill(store, jsonl, writeLog, unsigned(k + 1), afterMs(random),
                                   k % 2 == 1 ? atLine(random) : 0);
    ASSERT_TRUE(killed) << "kill " << k + 1 << ": the simulator ended before it was killed";
    const LastPlay plays = ReadPlays(jsonl);

    engine::log::Clear();
    engine::SqliteStore opened(store);
    ASSERT_EQ(opened.GetAccess(), engine::SqliteStore::Access::Saving) << "kill " << k + 1;
    ASSERT_TRUE(opened.MovedAsidePath().empty()) << "kill " << k + 1 << ": the save was moved aside";

    // The store holds what the run's writes made of it, up to the write under way at the kill, and no other.
    const Expected expected = Replay(start, sim::ReadWriteLog(writeLog));
    const StoreState disk = StateOf(opened.Values());
    const std::vector<std::string> lost = LostKeys(disk, expected);
    EXPECT_TRUE(disk == expected.done || (expected.pending && disk == *expected.pending))
        << "kill " << k + 1 << ": the store is not what its writes made of it";
    EXPECT_EQ(lost, std::vector<std::string>{}) << "kill " << k + 1 << ": writes lost or half written";
    EXPECT_EQ(expected.refused, std::vector<std::string>{}) << "kill " << k + 1 << ": writes that were not saved";
    writesChecked += expected.finished;
    writesLost += lost.size();
    underWay += expected.underWay.has_value();
    underWayOnDisk += expected.pending && disk == *expected.pending && disk != expected.done;

    const PurchaseCount bought = CheckGoldAndPurchases(disk, expected, k + 1);
    purchasesChecked += bought.checked;
    purchasesAtKill += bought.atKill;
    GameData data(opened);
    const bool journal = opened.HasKey(GamePrefKeys::LevelAdvance);
    journalsLeft += journal;
    // The run just killed started from the level found after the previous kill (a journal finishes a win).
    if (plays.plays > 0) {
      EXPECT_EQ(plays.firstLevel, storedLevel) << "kill " << k + 1;
    }
    level_advance::RepairSavedProgress(data);  // what the next start does first (one line when it repairs)
    engine::log::Clear();
    const int level = data.GetLevelNumber();
    // Each record the game has written so far (a kill before the first start's writes leaves some missing).
    if (data.HasKeyLevelData()) (void)data.GetLevelData();
    if (opened.HasKey(GamePrefKeys::Gold)) (void)data.GetGold();
    if (opened.HasKey(GamePrefKeys::Price)) (void)data.GetPrice();
    if (data.HasKeySetting()) (void)data.GetSetting();
    (void)data.GetTutorial();
    const Position_Struct layout = data.HasKeyBallData() ? data.GetBallData() : Position_Struct{};
    std::string errors;
    for (const auto& e : engine::log::Recent())
      if (e.level >= spdlog::level::warn) errors += e.text + "\n";
    EXPECT_EQ(errors, "") << "kill " << k + 1 << ": a record did not read as written";
    for (const auto key : {GamePrefKeys::Gold, GamePrefKeys::Level, GamePrefKeys::BallData, GamePrefKeys::LevelData,
                           GamePrefKeys::Price, GamePrefKeys::Setting})
      EXPECT_FALSE(opened.HasKey(std::string(key) + ".unreadable")) << "kill " << k + 1 << ": " << key;
    if (opened.HasKey(GamePrefKeys::BallData)) {
      EXPECT_FALSE(layout.Level.empty()) << "kill " << k + 1;
      EXPECT_LE(layout.Level.size(), GameData::kMostTableSlots) << "kill " << k + 1;
    }

    // Nothing goes back, and a win the simulator reported (its writes were done) is on disk.
    EXPECT_GE(level, storedLevel) << "kill " << k + 1 << ": the level went down";
    if (plays.plays > 0) {
      EXPECT_GE(level, plays.level + (plays.win ? 1 : 0)) << "kill " << k + 1 << ": a win was lost";
    }
    levelsGained += level - storedLevel;
    storedLevel = level;
    ++killsSurvived;
    start = engine::MemoryStore{};
    sim::StoreSnapshot::Of(opened.Values()).WriteTo(start);
  }
  std::printf(
      "kills survived %d of %d, level 1 -> %d (%d levels gained), win journals left by a kill %d, writes checked "
      "%zu, writes lost %zu, a write under way at %zu kills (on disk at %zu), purchases checked %zu (kill at the "
      "gold write %zu)\n",
      killsSurvived, kills, storedLevel, levelsGained, journalsLeft, writesChecked, writesLost, underWay,
      underWayOnDisk, purchasesChecked, purchasesAtKill);
  EXPECT_GT(levelsGained, 0) << "the runs must make progress between kills";
  EXPECT_GT(writesChecked, 0u) << "the write log must note the runs' writes";
}
