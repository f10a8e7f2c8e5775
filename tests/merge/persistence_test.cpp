// The table's layout across quits, restarts and a killed app, and stored layouts that do not fit the table.
#include "merge_world.h"

#include "save/RecordJson.h"
#include "support/glm_expect.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mergetest;
using scenes::merge::SlotPosition;
using testsupport::ExpectNear;

namespace {

using Layout = std::vector<std::int32_t>;

TEST_F(MergeTest, TheLayoutSurvivesAQuitAndARestart) {
  MergeScene& s = LoadWith({2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {.gold = "20"});
  s.DragToSlot(2, 4);
  s.Buy();
  s.DragToSlot(1, 4);
  ASSERT_EQ(s.Levels(), (std::vector<int>{2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
  scene.reset();          // quit: the scene is torn down
  save.store.reset();     // and the app ends
  save.Open();

  MergeScene& again = Load();
  EXPECT_EQ(again.Levels(), (std::vector<int>{2, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
  ExpectNear(again.BallIn(4)->GetTransform().Position(), SlotPosition(4), 1e-4f);
  EXPECT_EQ(save.data.GetGold(), "10");
}

// The app is killed right after a purchase: nothing is torn down and nothing saved on the way out, yet the
// ball that was paid for is there after the restart.
TEST_F(MergeTest, APaidBallSurvivesAKillRightAfterThePurchase) {
  save.store.reset();  // one app at a time on the file: the child must not share this process's connection
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SaveFile own(save.path);  // the child's own connection to the same file
    BallData_Asset balls;
    auto* s = new MergeScene(own.data, balls, {.gold = "10"});  // never destroyed: the process dies with it
    s->Buy();
    const bool bought = own.store->IsPersistent() && s->LevelIn(1) == 1;
    if (bought) ::raise(SIGKILL);
    ::_exit(3);  // the purchase did not happen (or not on the file)
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit code " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  save.Open();
  EXPECT_EQ(save.data.GetGold(), "0");
  EXPECT_EQ(save.Layout().Level, (Layout{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  MergeScene& s = Load();
  EXPECT_EQ(s.Levels(), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(MergeTest, AStoredLayoutIsFittedToTheSlotsBeforeAnyBallIsMade) {
  MergeScene& probe = Load({.build = false});
  const int top = probe.Table().HighestLevel();
  Layout thousand(1000, 0);
  for (int i = 0; i < 5; ++i) thousand[std::size_t(i)] = 1;
  for (std::size_t i = 6; i < thousand.size(); i += 7) thousand[i] = 2;
  struct Case {
    const char* what;
    Layout stored;
    Layout fitted;
  };
  const std::vector<Case> cases{
      {"empty", {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"five", {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, 0, 0}},
      {"six, of the older six-slot table", {1, 0, 2, 0, 3, 4}, {1, 0, 2, 0, 3, 4, 0, 0, 0, 0, 0, 0}},
      {"fourteen", {1, 0, 2, 0, 3, 0, 4, 1, 1, 1, 1, 1, 6, 7}, {1, 6, 2, 7, 3, 0, 4, 1, 1, 1, 1, 1}},
      {"a thousand", thousand, {1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2}},
      {"odd levels", {0, -3, 99, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, top, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* kept : {"BallData.unreadable", "BallData.unreadable.latest"}) save.data.Store()->DeleteKey(kept);
    MergeScene& s = LoadWith(c.stored);
    EXPECT_EQ(s.Table().positionsData.Level, c.fitted);
    EXPECT_EQ(save.Layout().Level, c.fitted) << "the fitted layout is what is stored";
    EXPECT_EQ(s.Levels(), std::vector<int>(c.fitted.begin(), c.fitted.end()));
    for (int i = 0; i < scenes::merge::kSlotCount; ++i) EXPECT_EQ(s.Slot(i).index, i);
    EXPECT_LE(engine::log::CountAtLeast(spdlog::level::err), 1u) << "at most the line that keeps the original";
    if (c.stored.size() != c.fitted.size()) EXPECT_GE(engine::log::CountAtLeast(spdlog::level::warn), 1u);
    // The layout as it was stored is kept before the fitted one replaces it.
    Position_Struct original;
    original.Level = c.stored;
    EXPECT_EQ(save.data.Store()->GetString("BallData.unreadable", ""), record_json::ToJson(original));
  }
}

// A scene torn down before its table was filled (quit on the first frame) leaves the stored layout alone.
TEST_F(MergeTest, AQuitBeforeTheTableIsBuiltKeepsTheStoredLayout) {
  LoadWith({3, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {.build = false});
  scene.reset();
  EXPECT_EQ(save.Layout().Level, (Layout{3, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
