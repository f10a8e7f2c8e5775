// The store's write log: every write is noted with its value in full and its result, replays to the same
// store, and a log cut anywhere (as a kill leaves it) reads as the writes whose lines were whole.
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreBatch.h"
#include "sim/Recording.h"
#include "sim/TempDir.h"
#include "sim/LoggedStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using Op = sim::LoggedWrite::Op;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A few writes of every kind, with values a damaged save or a rich player can hold.
void WriteSome(engine::KeyValueStore& store) {
  store.SetString("Gold", std::string(1000, '9'));
  store.SetInt("Level", -7);
  store.SetString("BallData", "not\nJSON \"quoted\"");
  store.SetString("Price", std::string("\xff\xfe\x00z", 4));  // not UTF-8, with a zero byte
  store.CopyValue("Price", "Price.unreadable");
  store.CopyValue("Missing", "Elsewhere");  // nothing to copy: false
  store.DeleteKey("BallData");
  store.SetInt("Level", 2147483647);
}

}  // namespace

TEST(WriteLog, NotesEveryWriteInFullWithItsResultAndReplaysToTheSameStore) {
  sim::TempDir dir;
  const auto path = dir.Path() / "writes.jsonl";
  engine::MemoryStore real;
  {
    sim::LoggedStore logged(real, path);
    ASSERT_TRUE(logged.Ok());
    WriteSome(logged);
    EXPECT_EQ(logged.GetString("Price.unreadable", ""), std::string("\xff\xfe\x00z", 4));  // reads pass through
  }
  const auto writes = sim::ReadWriteLog(path);
  ASSERT_EQ(writes.size(), 8u);
  EXPECT_EQ(writes[0].op, Op::SetString);
  EXPECT_EQ(writes[0].textValue, std::string(1000, '9'));
  EXPECT_EQ(writes[1].intValue, -7);
  EXPECT_EQ(writes[3].textValue, std::string("\xff\xfe\x00z", 4));
  EXPECT_EQ(writes[4].op, Op::CopyValue);
  EXPECT_EQ(writes[4].from, "Price");
  EXPECT_EQ(writes[4].key, "Price.unreadable");
  EXPECT_EQ(writes[5].result, false);
  EXPECT_EQ(writes[6].op, Op::DeleteKey);
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (i != 5) {
      EXPECT_EQ(writes[i].result, true) << i;
    }
  }

  engine::MemoryStore replayed;
  for (const auto& w : writes) EXPECT_EQ(w.ApplyTo(replayed), *w.result);
  EXPECT_EQ(sim::StoreSnapshot::Of(replayed).values, sim::StoreSnapshot::Of(real).values);
  EXPECT_TRUE(sim::ReadWriteLog(dir.Path() / "none.jsonl").empty());
}

TEST(WriteLog, ALogCutAtAnyByteReadsAsItsWholeLinesOnly) {
  sim::TempDir dir;
  const auto path = dir.Path() / "writes.jsonl";
  engine::MemoryStore real;
  {
    sim::LoggedStore logged(real, path);
    WriteSome(logged);
  }
  const std::string full = ReadAll(path);
  const auto all = sim::ReadWriteLog(path);
  const auto cut = dir.Path() / "cut.jsonl";
  for (std::size_t length = 0; length <= full.size(); ++length) {
    std::ofstream(cut, std::ios::binary | std::ios::trunc) << full.substr(0, length);
    const auto writes = sim::ReadWriteLog(cut);
    // Lines alternate intent, done: n whole lines are (n + 1) / 2 writes, the last under way when n is odd.
    const auto lines = std::size_t(std::count(full.begin(), full.begin() + std::ptrdiff_t(length), '\n'));
    ASSERT_EQ(writes.size(), (lines + 1) / 2) << "cut at " << length;
    for (std::size_t i = 0; i < writes.size(); ++i) {
      EXPECT_EQ(writes[i].key, all[i].key) << "cut at " << length;
      EXPECT_EQ(writes[i].textValue, all[i].textValue) << "cut at " << length;
      const bool underWay = i + 1 == writes.size() && lines % 2 == 1;
      EXPECT_EQ(writes[i].result, underWay ? std::nullopt : all[i].result) << "cut at " << length;
    }
  }
}

// A batch is noted as one commit around its writes; a log cut anywhere tells a batch that was still being
// filled (it cannot have reached the store) from one whose commit was under way (it may have).
TEST(WriteLog, ABatchIsOneCommitAndACutTellsWhetherItsCommitWasUnderWay) {
  sim::TempDir dir;
  const auto path = dir.Path() / "writes.jsonl";
  engine::MemoryStore real;
  {
    sim::LoggedStore logged(real, path);
    logged.SetString("Gold", "20");
    {
      engine::StoreBatch purchase(logged);
      logged.SetString("BallData", "{\"Level\":[1]}");
      {
        engine::StoreBatch inner(logged);  // nested: no lines of its own
        logged.SetString("Gold", "10");
      }
      logged.DeleteKey("Tutorial");
    }
    { engine::StoreBatch nothing(logged); }  // writes nothing: no commit
    logged.SetInt("Level", 3);
  }
  const auto commits = sim::ReadCommitLog(path);
  ASSERT_EQ(commits.size(), 3u);
  EXPECT_FALSE(commits[0].batch);
  ASSERT_TRUE(commits[1].batch);
  ASSERT_EQ(commits[1].writes.size(), 3u);
  EXPECT_EQ(commits[1].writes[1].key, "Gold");
  EXPECT_EQ(commits[1].result, true);
  EXPECT_EQ(commits[2].writes[0].intValue, 3);
  engine::MemoryStore replayed;
  for (const auto& w : sim::ReadWriteLog(path)) EXPECT_EQ(w.ApplyTo(replayed), *w.result);
  EXPECT_EQ(sim::StoreSnapshot::Of(replayed).values, sim::StoreSnapshot::Of(real).values);

  // Whole lines: 0-1 the first write; 2 the batch begins, 3-8 its writes, 9 its commit starts, 10 ends;
  // 11-13 the empty batch; 14-15 the last write.
  struct Cut {
    std::size_t lines;
    std::size_t commits;
    std::size_t batchWrites;  // writes read of the batch
    bool batchMayHaveLanded;
    bool batchDone;
  };
  const Cut cuts[] = {{3, 1, 0, false, false}, {4, 2, 1, false, false}, {9, 2, 3, false, false},
                      {10, 2, 3, true, false},  {11, 2, 3, false, true}, {15, 3, 3, false, true},
                      {16, 3, 3, false, true}};
  const std::string full = ReadAll(path);
  ASSERT_EQ(std::count(full.begin(), full.end(), '\n'), 16);
  const auto cut = dir.Path() / "cut.jsonl";
  for (const Cut& c : cuts) {
    SCOPED_TRACE(std::to_string(c.lines) + " lines");
    std::size_t length = 0;
    for (std::size_t n = 0; n < c.lines; ++n) length = full.find('\n', length) + 1;
    std::ofstream(cut, std::ios::binary | std::ios::trunc) << full.substr(0, length + 5);  // and a cut line
    const auto read = sim::ReadCommitLog(cut);
    ASSERT_EQ(read.size(), c.commits);
    if (c.commits < 2) continue;
    EXPECT_EQ(read[1].writes.size(), c.batchWrites);
    EXPECT_EQ(read[1].MayHaveLanded(), c.batchMayHaveLanded);
    EXPECT_EQ(read[1].result.has_value(), c.batchDone);
  }
}
