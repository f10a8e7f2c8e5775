// Real play killed at random moments: the simulator plays on a file store in a child process that gets
// SIGKILL after a random wall time, over and over on the same store. After every kill the store must open
// as the database it was, every record must read without repair, the level never goes down, and the next run
// must start from what was found.
//
// The simulator notes every store write before and after it (--write-log), and every batch (one player
// action, one commit) around its writes. Replaying the finished commits of the killed run on the store as it
// was before the run gives what the store must hold; when a commit was under way at the kill, the store may
// hold it too, but nothing else: every key must equal one of the two states exactly. So no finished write is
// lost, and nothing (no value, no action) is half written.
//
// On top of that, what the player owns is conserved. The table's value (a ball of level L is worth
// 2^(L-1) level-1 balls, so a merge keeps it and a purchase adds one) plus the balls the game cleared on
// purpose (the table emptied on reaching level 2) never falls below what it was before the action under
// way; the gold on disk is never below the last gold stored minus one purchase; and a purchase is never
// paid with its ball missing. These are checked on the store each kill left, and on every state a commit of
// the log left on disk for a moment (where another kill could have come). A quarter of the kills come a few
// log lines after their random time and half in the next merge or purchase, so that many land inside
// an action or between two in a row; every 5 kills a new player starts on a fresh save, since a table full
// of balls that cannot merge leaves nothing to merge or buy.
//
// MT_KILLS sets the number of kills (20 by default); `bash scripts/killtest 100` runs the long version.
#include "save/CurrencyData.h"
#include "save/LevelAdvance.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "save/GameData.h"
#include "save/GamePrefKeys.h"
#include "save/RecordJson.h"
#include "sim/Recording.h"
#include "sim/TempDir.h"
#include "sim/LoggedStore.h"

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

// When a run is killed: after its random wall time only, or then as soon as its write log has grown by a few
// lines (a write just started or just ended, often one of a few written in a row), or then as soon as the
// next merge or purchase is under way.
struct KillMoment {
  int afterMs = 0;
  int lines = 0;          // > 0: that many log lines later
  bool table = false;     // at the next action on the table
  bool atCommit = false;  // a merge at its commit; otherwise a merge or a purchase while it is being made
};

// Follows a growing write log, reading only what was appended: the lines written, and the actions on the
// table seen under way: a write of the layout (a merge or a purchase being made, its first one in a batch, or
// a ball moved), or a merge (a batch with a layout and no gold) at its "commit" line.
class LogWatch {
 public:
  LogWatch(std::filesystem::path path, bool atCommit) : path_(std::move(path)), atCommit_(atCommit) {}
  void Poll() {
    std::ifstream in(path_, std::ios::binary);
    in.seekg(std::streamoff(read_));
    std::string more((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    read_ += more.size();
    partial_ += more;
    std::size_t start = 0;
    for (std::size_t end; (end = partial_.find('\n', start)) != std::string::npos; start = end + 1)
      Line(std::string_view(partial_).substr(start, end - start));
    partial_.erase(0, start);
  }
  std::size_t lines = 0, tableActions = 0;

 private:
  void Line(std::string_view line) {
    ++lines;
    const auto has = [&](std::string_view what) { return line.find(what) != std::string_view::npos; };
    if (has("\"begin\":true")) inBatch_ = true, table_ = gold_ = false;
    const bool layout = has("\"intent\"") && has("\"key\":\"BallData\"");
    if (layout && !(inBatch_ && table_)) tableActions += !atCommit_;
    table_ |= layout && inBatch_;
    gold_ |= inBatch_ && has("\"key\":\"Gold\"");
    if (has("\"commit\":true")) {
      tableActions += atCommit_ && table_ && !gold_;
      inBatch_ = table_ = false;
    }
  }
  std::filesystem::path path_;
  bool atCommit_;
  std::size_t read_ = 0;
  std::string partial_;
  bool inBatch_ = false, table_ = false, gold_ = false;
};

// Starts the simulator on `store` and kills it at `when`. False when it ended by itself.
bool RunAndKill(const std::filesystem::path& store, const std::filesystem::path& jsonl,
                const std::filesystem::path& writeLog, unsigned seed, const KillMoment& when) {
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
  std::this_thread::sleep_for(std::chrono::milliseconds(when.afterMs));
  if (when.lines > 0 || when.table) {
    LogWatch watch(writeLog, when.atCommit);
    watch.Poll();
    const std::size_t lines = watch.lines + std::size_t(when.lines), actions = watch.tableActions + 1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while ((when.table ? watch.tableActions < actions : watch.lines < lines) &&
           std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::microseconds(20));
      watch.Poll();
    }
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

std::int64_t TableValue(const StoreState& state) {
  std::int64_t value = 0;
  if (const auto layout = LayoutOf(state))
    for (const std::int32_t level : layout->Level)
      if (level >= 1) value += std::int64_t(1) << std::min(level - 1, 40);
  return value;
}

int BallCount(const StoreState& state) {
  const auto layout = LayoutOf(state);
  return layout ? int(std::count_if(layout->Level.begin(), layout->Level.end(), [](int l) { return l >= 1; })) : 0;
}

std::string GoldOf(const StoreState& state) { return TextOf(state, GamePrefKeys::Gold).value_or("0"); }
std::string PriceOf(const StoreState& state) { return TextOf(state, GamePrefKeys::Price).value_or("10"); }

std::int32_t LevelOf(const StoreState& state) {
  const auto it = state.find(std::string(GamePrefKeys::Level));
  return it != state.end() && std::holds_alternative<std::int32_t>(it->second) ? std::get<std::int32_t>(it->second)
                                                                               : 1;
}

bool Lower(const std::string& gold, const std::string& than) { return !CurrencyData::GreateNumberCheck(gold, than); }

// What one commit did to what the player owns.
enum class Action { Other, Merge, Purchase, Win };

Action ActionOf(const StoreState& before, const StoreState& after) {
  if (LevelOf(after) > LevelOf(before)) return Action::Win;
  if (Lower(GoldOf(after), GoldOf(before))) return Action::Purchase;
  if (BallCount(after) < BallCount(before) && LayoutOf(after)) return Action::Merge;
  return Action::Other;
}

const char* NameOf(Action a) {
  switch (a) {
    case Action::Merge: return "merge";
    case Action::Purchase: return "purchase";
    case Action::Win: return "win";
    case Action::Other: break;
  }
  return "write";
}

// The player's holdings at one state of the store.
struct Holdings {
  std::int64_t table = 0;    // TableValue
  std::int64_t cleared = 0;  // the value of the balls the game cleared on purpose so far
  std::int64_t Conserved() const { return table + cleared; }
};

// What a killed run's log says the store must hold.
struct Expected {
  StoreState done;                         // after every finished commit
  std::optional<StoreState> pending;       // with the commit under way at the kill applied too
  std::optional<sim::LoggedCommit> underWay;  // the commit the kill came in (landed or not)
  Holdings doneHoldings, pendingHoldings;
  std::int64_t most = 0;  // the most the table and the cleared balls were worth before the commit under way
  std::size_t finished = 0;  // finished writes
  std::vector<std::string> refused;  // finished writes that reported they did not reach the store
  std::vector<std::string> losingStates;  // commits that left a state losing what the player owned
  std::map<Action, int> actions;          // finished commits by what they did
  std::size_t journals = 0;               // writes of the old win journal
};

std::string Describe(const sim::LoggedWrite& w) {
  return "write " + w.key + (w.op == sim::LoggedWrite::Op::CopyValue ? " from " + w.from : std::string());
}

// What the state `after`, left by a commit on `before`, would lose if a kill left it: against `before` and
// the most the table (with the balls cleared) was ever worth. Empty when nothing.
std::string LossIn(const StoreState& before, const Holdings& hBefore, const StoreState& after, const Holdings& hAfter,
                   std::int64_t most) {
  std::string loss;
  if (hAfter.Conserved() < most)
    loss += "table worth " + std::to_string(hAfter.table) + " (+" + std::to_string(hAfter.cleared) +
            " cleared) after " + std::to_string(most) + "; ";
  const std::string gold = GoldOf(after), was = GoldOf(before);
  if (Lower(gold, was)) {
    if (Lower(gold, CurrencyData::SubtractCurrency(was, PriceOf(before))))
      loss += "gold " + gold + " after " + was + ", more than one purchase; ";
    if (hAfter.table < hBefore.table + 1)
      loss += "gold " + gold + " paid after " + was + " in a commit that added no ball; ";
  }
  return loss;
}

// Replays the log's commits in order on `start`.
Expected Replay(const engine::MemoryStore& start, const std::vector<sim::LoggedCommit>& commits) {
  Expected e;
  engine::MemoryStore model = start;
  StoreState before = StateOf(model);
  Holdings held{TableValue(before), 0};
  std::int64_t most = held.Conserved();
  for (std::size_t i = 0; i < commits.size(); ++i) {
    const sim::LoggedCommit& c = commits[i];
    bool deletesTable = false;
    for (const auto& w : c.writes) {
      const bool applied = w.ApplyTo(model);
      if (w.result && *w.result != applied) e.refused.push_back(Describe(w));
      e.finished += c.result.has_value();
      deletesTable |= w.op == sim::LoggedWrite::Op::DeleteKey && w.key == GamePrefKeys::BallData;
      e.journals += w.key == GamePrefKeys::LevelAdvance && w.op != sim::LoggedWrite::Op::DeleteKey;
    }
    if (c.batch && c.result && !*c.result) e.refused.push_back("batch " + std::to_string(i));
    StoreState after = StateOf(model);
    Holdings next{TableValue(after), held.cleared};
    if (deletesTable) next.cleared += std::max<std::int64_t>(0, held.table - next.table);
    // A batch still being filled at the kill never reached the store: its partial state is no state of it.
    const std::string loss = c.result || c.MayHaveLanded() ? LossIn(before, held, after, next, most) : "";
    if (!loss.empty()) e.losingStates.push_back(std::string(NameOf(ActionOf(before, after))) + ": " + loss);

    if (!c.result) {  // under way: only the last commit can be (the game commits one action at a time)
      EXPECT_EQ(i + 1, commits.size()) << "commit " << i << " has no end but later commits do";
      e.done = std::move(before);
      e.doneHoldings = held;
      e.most = most;
      e.underWay = c;
      e.pending = std::move(after);
      e.pendingHoldings = next;
      return e;
    }
    ++e.actions[ActionOf(before, after)];
    most = std::max(most, next.Conserved());
    before = std::move(after);
    held = next;
  }
  e.done = std::move(before);
  e.doneHoldings = held;
  e.most = most;
  return e;
}

// The action a kill came in; a purchase killed before its gold was written shows only its new ball.
Action KilledIn(const Expected& e) {
  const Action a = ActionOf(e.done, *e.pending);
  return a == Action::Other && BallCount(*e.pending) == BallCount(e.done) + 1 ? Action::Purchase : a;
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

bool MayHaveLanded(const Expected& e) { return e.underWay && e.underWay->MayHaveLanded(); }

// Keys whose value on disk is neither the finished state's nor (for the keys of a commit under way) the
// pending one's.
std::vector<std::string> LostKeys(const StoreState& disk, const Expected& e) {
  std::set<std::string> keys, underWay;
  for (const auto* state : {&disk, &e.done})
    for (const auto& [key, value] : *state) keys.insert(key);
  if (MayHaveLanded(e))
    for (const auto& w : e.underWay->writes) underWay.insert(w.key);
  std::vector<std::string> lost;
  for (const auto& key : keys) {
    if (SameValue(disk, e.done, key)) continue;
    if (underWay.count(key) && SameValue(disk, *e.pending, key)) continue;
    lost.push_back(key + ": " + Excerpt(disk, key) + " on disk, " + Excerpt(e.done, key) + " written");
  }
  return lost;
}

// The player's promises on the store a kill left: "" when they hold.
std::string LossAtKill(const StoreState& disk, const Expected& e) {
  const bool landed = MayHaveLanded(e) && disk == *e.pending && disk != e.done;
  Holdings held{TableValue(disk), (landed ? e.pendingHoldings : e.doneHoldings).cleared};
  return LossIn(e.done, e.doneHoldings, disk, held, e.most);
}

constexpr int kKillsPerSave = 5;

int KillCount() {
  const char* n = std::getenv("MT_KILLS");
  return n && std::atoi(n) > 0 ? std::atoi(n) : 20;
}

}  // namespace

TEST(KilledPlay, EveryKillLeavesAStoreThatOpensReadsAndContinuesWithNothingLost) {
  sim::TempDir dir;
  const auto store = dir.Path() / "save.db";
  const auto jsonl = dir.Path() / "plays.jsonl";
  const auto writeLog = dir.Path() / "writes.jsonl";
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> afterMs(150, 1500);
  std::uniform_int_distribution<int> atLine(1, 6);
  const int kills = KillCount();
  int storedLevel = 1, levelsGained = 0, killsSurvived = 0, lossesAtKills = 0, saves = 1;
  std::size_t writesChecked = 0, writesLost = 0, underWay = 0, underWayOnDisk = 0, losingStates = 0, journals = 0;
  std::map<Action, int> actions, killedIn;
  engine::MemoryStore start;  // the store before the run: empty, then as left by the previous kill's checks

  for (int k = 0; k < kills; ++k) {
    // Once the table is full of balls that cannot merge, play is wins and losses only: every so many kills a
    // new player starts on a fresh save, so that merges and purchases are killed throughout.
    if (k > 0 && k % kKillsPerSave == 0) {
      for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(store.string() + suffix);
      start = engine::MemoryStore{};
      storedLevel = 1;
      ++saves;
    }
    std::filesystem::remove(jsonl);
    std::filesystem::remove(writeLog);
    // A quarter of the kills at a random time, a quarter a few log lines later, a quarter while a merge or a
    // purchase is made, a quarter at a merge's commit.
    KillMoment when{afterMs(random)};
    if (k % 4 == 1) when.lines = atLine(random);
    if (k % 4 >= 2) when.table = true, when.atCommit = k % 4 == 3;
    const bool killed = RunAndKill(store, jsonl, writeLog, unsigned(k + 1), when);
    ASSERT_TRUE(killed) << "kill " << k + 1 << ": the simulator ended before it was killed";
    const LastPlay plays = ReadPlays(jsonl);

    engine::log::Clear();
    engine::SqliteStore opened(store);
    ASSERT_EQ(opened.GetAccess(), engine::SqliteStore::Access::Saving) << "kill " << k + 1;
    ASSERT_TRUE(opened.MovedAsidePath().empty()) << "kill " << k + 1 << ": the save was moved aside";

    // The store holds what the run's commits made of it, up to the commit under way at the kill, and no other.
    const Expected expected = Replay(start, sim::ReadCommitLog(writeLog));
    const StoreState disk = StateOf(opened.Values());
    const std::vector<std::string> lost = LostKeys(disk, expected);
    const bool landed = MayHaveLanded(expected) && disk == *expected.pending;
    EXPECT_TRUE(disk == expected.done || landed)
        << "kill " << k + 1 << ": the store is not what its commits made of it";
    EXPECT_EQ(lost, std::vector<std::string>{}) << "kill " << k + 1 << ": writes lost or half written";
    EXPECT_EQ(expected.refused, std::vector<std::string>{}) << "kill " << k + 1 << ": writes that were not saved";
    writesChecked += expected.finished;
    writesLost += lost.size();
    underWay += MayHaveLanded(expected);
    underWayOnDisk += landed && disk != expected.done;

    // What the player owns: on the store the kill left, and on every state the run's commits left.
    const std::string loss = LossAtKill(disk, expected);
    EXPECT_EQ(loss, "") << "kill " << k + 1 << ": lost at the kill";
    lossesAtKills += !loss.empty();
    EXPECT_EQ(expected.losingStates, std::vector<std::string>{}) << "kill " << k + 1 << ": states that lose";
    losingStates += expected.losingStates.size();
    EXPECT_EQ(expected.journals, 0u) << "kill " << k + 1 << ": a win journal was written";
    journals += expected.journals;
    for (const auto& [action, n] : expected.actions) actions[action] += n;
    if (expected.underWay) ++killedIn[KilledIn(expected)];

    GameData data(opened);
    // The run just killed started from the level found after the previous kill.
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
      "kills survived %d of %d on %d saves, last level %d (%d levels gained), writes checked %zu, writes lost %zu, "
      "a commit under way at %zu kills (on disk at %zu), kills inside a merge %d, a purchase %d, a win %d, another "
      "write %d; "
      "commits replayed: merges %d, purchases %d, wins %d; losses at kills %d, losing states in the logs %zu, win "
      "journals written %zu\n",
      killsSurvived, kills, saves, storedLevel, levelsGained, writesChecked, writesLost, underWay, underWayOnDisk,
      killedIn[Action::Merge], killedIn[Action::Purchase], killedIn[Action::Win], killedIn[Action::Other],
      actions[Action::Merge], actions[Action::Purchase], actions[Action::Win], lossesAtKills, losingStates, journals);
  EXPECT_GT(levelsGained, 0) << "the runs must make progress between kills";
  EXPECT_GT(writesChecked, 0u) << "the write log must note the runs' writes";
  // The promises are checked across every kind of action.
  EXPECT_GT(actions[Action::Merge], 0);
  EXPECT_GT(actions[Action::Purchase], 0);
  EXPECT_GT(actions[Action::Win], 0);
}
