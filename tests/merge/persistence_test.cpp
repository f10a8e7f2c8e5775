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

// Each player action reaches the file in one commit: a killed app finds all of it or none of it, never a
// merge without its ball or its tutorial step, never a ball without its lowered gold.
struct Saved {
  Layout layout;
  std::string gold;
  int tutorial = 0;
  bool operator==(const Saved&) const = default;
  friend void PrintTo(const Saved& s, std::ostream* out) {
    *out << "layout " << ::testing::PrintToString(s.layout) << ", gold " << s.gold << ", tutorial " << s.tutorial;
  }
};

TEST_F(MergeTest, EachMergeAndPurchaseIsOneCommitOfEverythingItChanges) {
  struct Case {
    const char* what;
    int level, step;
    Layout layout;
    bool buy;  // else merge the ball of slot 1 into slot 0
    Saved after;
  };
  const Case cases[] = {
      {"merge", 4, 3, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, {{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "20", 3}},
      {"merge of level 5", 9, 3, {5, 5, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, {{6, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "20", 3}},
      {"merge ending the tutorial", 2, 2, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false, {{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "20", 3}},
      {"purchase", 4, 3, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, {{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "10", 3}},
      {"purchase of the tutorial", 2, 1, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, true, {{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "10", 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MergeScene& s = LoadWith(c.layout, {.levelNumber = c.level, .tutorialStep = c.step, .gold = "20"});
    s.Run(0.3f);  // the tutorial step of level 2 has begun
    std::vector<Saved> commits;
    save.store->SetCommitListener([&] {
      const GameData& d = save.data;
      commits.push_back({d.GetBallData().Level, d.GetGold(), d.GetTutorial()});
    });
    if (c.buy) s.Buy();
    else s.DragToSlot(1, 0);
    s.Run(0.6f);
    save.store->SetCommitListener(nullptr);
    EXPECT_EQ(commits, std::vector<Saved>{c.after});
    EXPECT_TRUE(save.store->IsPersistent());
  }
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
    save.store->DeleteKey("BallData.unreadable");
    save.store->DeleteKey("BallData.unreadable.latest");
    scene.reset();
    save.data.SetBallData(Position_Struct{c.stored});
    const std::string original = save.store->GetString("BallData", "");
    std::vector<bool> layoutCommits;  // for each commit that changed the layout: was the original kept in it
    save.store->SetCommitListener([&] {
      if (save.store->GetString("BallData", "") != original)
        layoutCommits.push_back(save.store->GetString("BallData.unreadable", "") == original);
    });
    MergeScene& s = Load();
    save.store->SetCommitListener(nullptr);
    EXPECT_EQ(s.Table().positionsData.Level, c.fitted);
    EXPECT_EQ(save.Layout().Level, c.fitted) << "the fitted layout is what is stored";
    EXPECT_EQ(s.Levels(), std::vector<int>(c.fitted.begin(), c.fitted.end()));
    for (int i = 0; i < scenes::merge::kSlotCount; ++i) EXPECT_EQ(s.Slot(i).index, i);
    // The stored layout is kept as it was, in the commit that stores the fitted one, and said in one line.
    EXPECT_EQ(save.store->GetString("BallData.unreadable", ""), original);
    EXPECT_EQ(layoutCommits, std::vector<bool>{true});
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
    std::string line;
    for (const auto& e : engine::log::Recent())
      if (e.level >= spdlog::level::err) line = e.text;
    EXPECT_NE(line.find("does not fit the table"), std::string::npos) << line;
    EXPECT_NE(line.find("kept as \"BallData.unreadable\""), std::string::npos) << line;
  }
  // A layout that fits is no repair: nothing is kept.
  save.store->DeleteKey("BallData.unreadable");
  LoadWith({1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(save.store->HasKey("BallData.unreadable"));
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 0u);
}

// A scene torn down before its table was filled (quit on the first frame) leaves the stored layout alone.
TEST_F(MergeTest, AQuitBeforeTheTableIsBuiltKeepsTheStoredLayout) {
  LoadWith({3, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, {.build = false});
  scene.reset();
  EXPECT_EQ(save.Layout().Level, (Layout{3, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
