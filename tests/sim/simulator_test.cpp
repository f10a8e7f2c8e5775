// The simulator plays the real game through the pointer: a run of twelve level plays from a fresh store, a
// recorded win and a recorded loss that replay frame for frame, and a level that can never end.
#include "platform/store/SqliteStore.h"
#include "save/GameData.h"
#include "scenes/game/GameAssets.h"
#include "scenes/tower/GrownRecord.h"
#include "sim/Bot.h"
#include "sim/InputDriver.h"
#include "sim/GameHost.h"
#include "sim/Recording.h"
#include "sim/ReplayDriver.h"
#include "sim/Simulator.h"
#include "sim/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

struct Played {
  sim::SimResult result;
  sim::StoreSnapshot start, end;
};

// One run on the store file `path`, after `prepare` has written what the test needs into it.
Played Play(const std::filesystem::path& path, sim::SimConfig config, sim::InputDriver& driver,
            const std::function<void(GameData&)>& prepare = {}) {
  engine::SqliteStore store(path);
  if (prepare) {
    GameData data(store);
    prepare(data);
  }
  Played p;
  p.start = sim::StoreSnapshot::Of(store.Values());
  auto host = sim::MakeGameHost(store);
  p.result = sim::Simulator(*host, config).Run(driver);
  p.end = sim::StoreSnapshot::Of(store.Values());
  return p;
}

// Records a run with the bot, then replays it on a fresh copy of the store it started from.
void ExpectReplayMatches(const Played& recorded, const sim::SimConfig& config) {
  sim::TempDir dir;
  sim::ReplayDriver replay(recorded.result.input);
  sim::SimConfig again = config;
  again.plays = int(recorded.result.plays.size());
  const Played replayed = Play(dir.Path() / "save.db", again, replay,
                               [&](GameData& data) { recorded.start.WriteTo(*data.Store()); });
  ASSERT_EQ(replayed.result.plays.size(), recorded.result.plays.size());
  for (std::size_t i = 0; i < recorded.result.plays.size(); ++i)
    EXPECT_EQ(replayed.result.plays[i].outcome, recorded.result.plays[i].outcome) << "play " << i + 1;
  EXPECT_EQ(replayed.result.busLines, recorded.result.busLines);  // the same events in the same frames
  EXPECT_EQ(replayed.result.frames, recorded.result.frames);
  EXPECT_EQ(replayed.end.values, recorded.end.values);
}

std::optional<std::int32_t> IntOf(const sim::StoreSnapshot& s, std::string_view key) {
  for (const auto& [k, v] : s.values)
    if (k == key) return std::get<std::int32_t>(v);
  return std::nullopt;
}

}  // namespace

TEST(Simulator, TwelvePlaysFromAFreshStoreWinTheTutorialAndKeepTheStoreConsistent) {
  sim::TempDir dir;
  sim::Bot bot;
  sim::SimConfig config;
  config.plays = 12;
  const Played run = Play(dir.Path() / "save.db", config, bot);
  const auto& plays = run.result.plays;
  ASSERT_FALSE(run.result.stuck) << run.result.message;
  ASSERT_EQ(plays.size(), 12u);
  EXPECT_EQ(plays[0].level, 1);
  EXPECT_EQ(plays[0].outcome, sim::Outcome::Win);
  EXPECT_EQ(plays[1].level, 2);
  EXPECT_EQ(plays[1].outcome, sim::Outcome::Win);

  // A win moves the level on by one, a loss plays it again; the stored gold is what the next play starts with.
  int wins = 0;
  for (std::size_t i = 0; i < plays.size(); ++i) {
    wins += plays[i].outcome == sim::Outcome::Win;
    EXPECT_NE(plays[i].outcome, sim::Outcome::None) << "play " << i + 1;
    if (i + 1 < plays.size()) {
      EXPECT_EQ(plays[i + 1].level, plays[i].level + (plays[i].outcome == sim::Outcome::Win ? 1 : 0));
      EXPECT_EQ(plays[i + 1].goldBefore, plays[i].goldAfter);
    }
  }
  engine::SqliteStore reopened(dir.Path() / "save.db");
  GameData data(reopened);
  EXPECT_EQ(data.GetLevelNumber(), 1 + wins);
  EXPECT_EQ(data.GetLevelData(), scenes::tower::GrownRecord(scenes::DefaultLevelRecord(), 1 + wins));
  EXPECT_EQ(data.GetTutorial(), 3);
  EXPECT_FALSE(reopened.HasKey("LevelAdvance"));  // no win left half written
}

TEST(Simulator, ARecordedWinReplaysFrameForFrame) {
  sim::TempDir dir;
  sim::Bot bot;
  sim::SimConfig config;
  config.plays = 2;  // the two tutorial levels: the drop, then a purchase and a merge through the pointer
  config.seed = 7;
  config.keepBusLines = config.recordInput = true;
  const Played recorded = Play(dir.Path() / "save.db", config, bot);
  ASSERT_FALSE(recorded.result.stuck) << recorded.result.message;
  ASSERT_EQ(recorded.result.plays.back().outcome, sim::Outcome::Win);
  ASSERT_FALSE(recorded.result.input.empty());
  ExpectReplayMatches(recorded, config);
}

TEST(Simulator, ARecordedLossReplaysFrameForFrame) {
  sim::TempDir dir;
  sim::Bot bot;
  sim::SimConfig config;
  config.plays = 1;
  config.seed = 11;
  config.keepBusLines = config.recordInput = true;
  // Level 5 of towers made only of damage slabs: the one level-1 ball on the table dies on its first contact.
  const Played recorded = Play(dir.Path() / "save.db", config, bot, [](GameData& data) {
    Level deadly = scenes::DefaultLevelRecord();
    deadly.Gaps = 0;
    deadly.NeutralSlab = 0;
    deadly.GoldenSlab = 0;
    deadly.DamageSlab = 100;
    data.SetLevelNumber(5);
    data.SetLevelData(deadly);
    data.SetTutorial(3);
    data.SetBallData(Position_Struct{{1, 0, 0, 0, 0, 0}});
    data.SetGold("0");
    data.SetPrice("10");
  });
  ASSERT_FALSE(recorded.result.stuck) << recorded.result.message;
  ASSERT_EQ(recorded.result.plays.size(), 1u);
  EXPECT_EQ(recorded.result.plays[0].outcome, sim::Outcome::Loss);
  EXPECT_EQ(IntOf(recorded.end, "Level"), 5);  // a loss keeps the level
  ExpectReplayMatches(recorded, config);
}

TEST(Simulator, ALevelThatNeverEndsIsReportedStuck) {
  // A player who never presses Drop: the level waits for ever, and the run must say so instead of hanging.
  struct Idle final : sim::InputDriver {
    void BeforeFrame(engine::Runtime&, const sim::PlayScenePeek&, std::int64_t, std::vector<engine::PointerEvent>&) override {}
  } idle;
  sim::TempDir dir;
  sim::SimConfig config;
  config.plays = 3;
  config.stuckSeconds = 30;
  const Played run = Play(dir.Path() / "save.db", config, idle, [](GameData& data) {
    data.SetLevelNumber(4);
    data.SetLevelData(scenes::tower::GrownRecord(scenes::DefaultLevelRecord(), 4));
    data.SetTutorial(3);
    data.SetBallData(Position_Struct{{1, 1, 0, 0, 0, 0}});
  });
  EXPECT_TRUE(run.result.stuck);
  EXPECT_NE(run.result.message.find("level 4 (play 1) is stuck: neither won nor lost after 30"), std::string::npos)
      << run.result.message;
  ASSERT_EQ(run.result.plays.size(), 1u);
  EXPECT_EQ(run.result.plays[0].outcome, sim::Outcome::None);
  EXPECT_NEAR(run.result.plays[0].simSeconds, 30.0, 0.1);
}

// Each kind of player, from the same seed and a fresh store, makes the same plays: the same pointer events
// in the same frames, the same bus events and outcomes, run after run (each run in its own process, as the
// balance runs are: a second run in one process starts from warmer caches), and its recording replays.
TEST(Simulator, EachBotKindPlaysTheSameFromTheSameSeed) {
  sim::TempDir dir;
  for (const char* kind : {"current", "skilled", "novice"}) {
    SCOPED_TRACE(kind);
    std::string recordings[2];
    for (int i = 0; i < 2; ++i) {
      const auto path = dir.Path() / (std::string(kind) + std::to_string(i) + ".json");
      const std::string cmd = std::string(MT_SIM_EXE) + " --bot " + kind +
                              " --levels 5 --seed 5 --quiet --no-progress --record '" + path.string() + "' > /dev/null";
      ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
      std::ifstream in(path);
      recordings[i].assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(recordings[0].empty());
    EXPECT_EQ(recordings[0], recordings[1]);
    const std::string replay = std::string(MT_SIM_EXE) + " --replay '" + (dir.Path() / (std::string(kind) + "0.json")).string() +
                               "' --quiet --no-progress > /dev/null";
    EXPECT_EQ(std::system(replay.c_str()), 0) << "the recording replays frame for frame";
  }
}
