// What the SQLite store adds: values on disk, recovery from unusable files, durability.
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreBatch.h"
#include "support/store_raw_sql.h"
#include "support/store_temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

using engine::SqliteStore;
namespace fs = std::filesystem;

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::Clear(); }
  StoreTempDir dir_;
  fs::path path_ = dir_ / "save.db";
};

TEST_F(SqliteStoreTest, ValuesSurviveReopening) {
  const std::string amount(96, '7');
  {
    SqliteStore store(path_);
    ASSERT_TRUE(store.IsPersistent());
    ASSERT_TRUE(store.SetInt("Level", 12));
    ASSERT_TRUE(store.SetString("Gold", amount));
    ASSERT_TRUE(store.SetString("Price", "10"));  // digits must stay text
    ASSERT_TRUE(store.SetInt("gone", 1));
    ASSERT_TRUE(store.DeleteKey("gone"));
  }
  SqliteStore store(path_);
  EXPECT_EQ(store.GetInt("Level", 1), 12);
  EXPECT_EQ(store.GetString("Gold", "0"), amount);
  EXPECT_EQ(store.GetString("Price", "1"), "10");
  EXPECT_EQ(store.GetInt("Price", -1), -1);
  EXPECT_FALSE(store.HasKey("gone"));
  EXPECT_TRUE(store.MovedAsidePath().empty());
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 0u);
}

TEST_F(SqliteStoreTest, CreatesMissingFoldersAndUsesWal) {
  const fs::path nested = dir_ / "a" / "b" / "save.db";
  {
    SqliteStore store(nested);
    ASSERT_TRUE(store.IsPersistent());
    ASSERT_TRUE(store.SetInt("x", 1));
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(nested.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "wal");
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

TEST_F(SqliteStoreTest, GarbageFileIsKeptAsideAndAFreshStoreWorks) {
  const std::string garbage = "this was never a database\n" + std::string(5000, '#');
  WriteFile(path_, garbage);
  WriteFile(dir_ / "save.db-wal", "stale journal");
  {
    SqliteStore store(path_);
    EXPECT_TRUE(store.IsPersistent());
    ASSERT_FALSE(store.MovedAsidePath().empty());
    EXPECT_EQ(ReadFile(store.MovedAsidePath()), garbage);
    EXPECT_EQ(ReadFile(store.MovedAsidePath().string() + "-wal"), "stale journal");
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);

    EXPECT_EQ(store.GetInt("Level", 1), 1);
    ASSERT_TRUE(store.SetInt("Level", 3));
  }
  SqliteStore reopened(path_);
  EXPECT_EQ(reopened.GetInt("Level", 1), 3);
  EXPECT_TRUE(reopened.MovedAsidePath().empty());
  EXPECT_EQ(MovedAside(dir_.Path()).size(), 1u);
}

TEST_F(SqliteStoreTest, DamagedDatabaseIsKeptAside) {
  {
    SqliteStore store(path_);
    for (int i = 0; i < 400; ++i) ASSERT_TRUE(store.SetString("key" + std::to_string(i), std::string(200, 'v')));
  }
  std::string bytes = ReadFile(path_);
  ASSERT_GT(bytes.size(), 16384u);
  for (std::size_t i = 4096; i < 12288; ++i) bytes[i] = static_cast<char>(i * 37);
  WriteFile(path_, bytes);
  const std::string journal = "journal left behind" + std::string(100, '.');
  WriteFile(dir_ / "save.db-wal", journal);

  SqliteStore store(path_);
  EXPECT_TRUE(store.IsPersistent());
  ASSERT_FALSE(store.MovedAsidePath().empty());
  EXPECT_EQ(ReadFile(store.MovedAsidePath()), bytes);
  EXPECT_EQ(ReadFile(store.MovedAsidePath().string() + "-wal"), journal);
  EXPECT_FALSE(store.HasKey("key1"));
  EXPECT_TRUE(store.SetInt("fresh", 1));
}

// Files made elsewhere are in the rollback journal mode: switching them to WAL rewrites the header,
// so a file that is then turned away must be moved aside before any such write. What SQLite says about
// such a file can quote names from it, line breaks included; the log still gets one line.
TEST_F(SqliteStoreTest, TurnedAwayFilesAreKeptByteForByteAndReportedOnOneLine) {
  const auto makeFile = [&](const char* sql) { RawSql(path_, sql); };
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"table of another shape", [&] { makeFile("CREATE TABLE kv (a INTEGER); INSERT INTO kv VALUES (1)"); }},
      {"index of our name", [&] { makeFile("CREATE TABLE t (a); CREATE INDEX kv ON t (a)"); }},
      {"damaged schema quoting a name with a line break",
       [&] {
         makeFile("CREATE TABLE \"a\nb\" (x); PRAGMA writable_schema=ON;"
                  "UPDATE sqlite_master SET sql = 'CREATE TABLE garbage(' WHERE name = 'a' || char(10) || 'b'");
       }},
      {"damaged pages",
       [&] {
         makeFile("PRAGMA page_size=512; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                  "INSERT INTO kv SELECT 'key' || i, printf('%.100c', 'v') FROM n");
         std::string bytes = ReadFile(path_);
         for (std::size_t i = 1024; i < 3072; ++i) bytes[i] = static_cast<char>(i * 37);
         WriteFile(path_, bytes);
       }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    fs::remove(path_);
    make();
    const std::string bytes = ReadFile(path_);
    ASSERT_EQ(bytes[18], 1);  // rollback journal mode
    SqliteStore store(path_);
    ASSERT_FALSE(store.MovedAsidePath().empty());
    EXPECT_EQ(ReadFile(store.MovedAsidePath()), bytes);
    EXPECT_TRUE(store.SetInt("fresh", 1));
    for (const auto& entry : engine::log::Recent()) EXPECT_EQ(entry.text.find('\n'), std::string::npos) << entry.text;
  }
}

TEST_F(SqliteStoreTest, TwoBrokenFilesInOneSecondAreBothKept) {
  for (const char* garbage : {"first garbage file....", "second garbage file..."}) {
    WriteFile(path_, std::string(garbage) + std::string(600, '!'));
    SqliteStore store(path_);
    EXPECT_TRUE(store.IsPersistent());
  }
  EXPECT_EQ(MovedAside(dir_.Path()).size(), 2u);
}

TEST_F(SqliteStoreTest, FolderInTheWayIsMovedAsideWithItsContents) {
  fs::create_directories(path_);
  WriteFile(path_ / "keep.txt", "mine");
  SqliteStore store(path_);
  EXPECT_TRUE(store.IsPersistent());
  ASSERT_FALSE(store.MovedAsidePath().empty());
  EXPECT_EQ(ReadFile(store.MovedAsidePath() / "keep.txt"), "mine");
  EXPECT_TRUE(store.SetInt("x", 1));
}

TEST_F(SqliteStoreTest, UnusableLocationKeepsTheRunPlayableInMemory) {
  WriteFile(dir_ / "a-file", "not a folder");
  SqliteStore store(dir_ / "a-file" / "save.db");
  EXPECT_FALSE(store.IsPersistent());
  EXPECT_EQ(store.GetAccess(), SqliteStore::Access::MemoryOnly);
  EXPECT_GE(engine::log::CountAtLeast(spdlog::level::err), 1u);
  EXPECT_FALSE(store.SetInt("Level", 2));  // not saved, but kept for this run
  EXPECT_EQ(store.GetInt("Level", 1), 2);
  EXPECT_EQ(ReadFile(dir_ / "a-file"), "not a folder");
}

// Writes blocked by someone else's write transaction fail, once in the log; the game plays on with
// the values it set, and the next write after the blocker leaves saves them all.
TEST_F(SqliteStoreTest, WriteBlockedByAnotherWriterFailsCleanly) {
  {
    SqliteStore store(path_, std::chrono::milliseconds(50));
    ASSERT_TRUE(store.SetInt("Level", 4));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::log::Clear();
    EXPECT_FALSE(store.SetInt("Level", 5));
    EXPECT_FALSE(store.SetString("Gold", "1"));
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetInt("Level", 1), 5);
    EXPECT_EQ(store.GetString("Gold", "0"), "1");
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(store.SetInt("Tutorial", 1));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.MovedAsidePath().empty());
  }
  SqliteStore reopened(path_);
  EXPECT_EQ(reopened.GetInt("Level", 1), 5);
  EXPECT_EQ(reopened.GetString("Gold", "0"), "1");
  EXPECT_EQ(reopened.GetInt("Tutorial", 0), 1);
}

// The listener hears exactly the writes that reached the file: none while a writer blocks the file,
// one when the held-back changes go in together with the next write.
TEST_F(SqliteStoreTest, CommitListenerHearsOnlyWritesThatReachedTheFile) {
  SqliteStore store(path_, std::chrono::milliseconds(50));
  int commits = 0;
  store.SetCommitListener([&] { ++commits; });
  ASSERT_TRUE(store.SetInt("Level", 4));
  ASSERT_TRUE(store.DeleteKey("Level"));
  EXPECT_EQ(commits, 2);

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(store.SetInt("Level", 5));
  EXPECT_EQ(commits, 2);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  EXPECT_TRUE(store.SetString("Gold", "1"));
  EXPECT_EQ(commits, 3);

  SqliteStore second(path_);  // another copy holds the save: nothing it is asked to write is committed
  ASSERT_EQ(second.GetAccess(), SqliteStore::Access::LockedByAnotherCopy);
  second.SetCommitListener([&] { ++commits; });
  EXPECT_FALSE(second.SetInt("Level", 9));
  EXPECT_EQ(commits, 3);
}

TEST_F(SqliteStoreTest, OutOfRangeIntegerReadsAsTheDefault) {
  { SqliteStore store(path_); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "INSERT INTO kv VALUES ('big', 4294967296), ('real', 1.5)", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  SqliteStore store(path_);
  EXPECT_EQ(store.GetInt("big", 9), 9);
  EXPECT_EQ(store.GetInt("real", 9), 9);
  EXPECT_EQ(store.GetString("real", "d"), "d");
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 3u);
}

// Values the store cannot read are copied row to row, so the copy is exactly what the file held.
TEST_F(SqliteStoreTest, ValuesOfOtherKindsAreCopiedExactly) {
  { SqliteStore store(path_); }
  RawSql(path_, "INSERT INTO kv VALUES ('big', 1099511627776), ('real', 1.5), ('blob', x'00ff10'), ('null', NULL)");
  const std::map<std::string, std::string> expected = {
      {"big", "integer:1099511627776"}, {"real", "real:1.5"}, {"blob", "blob:X'00FF10'"}, {"null", "null:NULL"}};
  const char* keys[] = {"big", "real", "blob", "null"};
  {
    SqliteStore store(path_);
    for (const char* key : keys) {
      SCOPED_TRACE(key);
      EXPECT_EQ(store.KindOf(key), SqliteStore::Kind::Other);
      ASSERT_TRUE(store.CopyValue(key, std::string(key) + ".copy"));
      EXPECT_EQ(store.KindOf(std::string(key) + ".copy"), SqliteStore::Kind::Other);
      ASSERT_TRUE(store.SetInt(key, 1));  // the original is replaced afterwards
    }
  }
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    const std::string copy = RawRow(path_, std::string(key) + ".copy");
    EXPECT_EQ(copy, expected.at(key));
    EXPECT_EQ(RawRow(path_, key), "integer:1");
  }
}

// A copy held back by a blocked write still copies the row as it was when the copy was asked for,
// though the original is replaced in the same held-back batch (and sorts before the copy's key).
TEST_F(SqliteStoreTest, HeldBackCopyKeepsTheOriginalRow) {
  { SqliteStore store(path_); }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "INSERT INTO kv VALUES ('big', 1099511627776)", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    SqliteStore store(path_, std::chrono::milliseconds(50));
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store.CopyValue("big", "big.copy"));
    EXPECT_FALSE(store.SetInt("big", 1));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(store.SetInt("Tutorial", 1));
  }
  sqlite3_close(other);
  EXPECT_EQ(RawRow(path_, "big.copy"), "integer:1099511627776");
  EXPECT_EQ(RawRow(path_, "big"), "integer:1");
}

// A batch reaches the file as one transaction at the end of the outermost batch: until then another
// connection sees none of its writes, while the store's own reads show them all.
TEST_F(SqliteStoreTest, ABatchIsOneTransactionAtTheEndOfTheOutermostBatch) {
  SqliteStore store(path_);
  ASSERT_TRUE(store.SetString("Gold", "20"));
  int commits = 0;
  store.SetCommitListener([&] { ++commits; });
  store.BeginBatch();
  EXPECT_TRUE(store.SetString("BallData", "{\"Level\":[1,1,0,0,0,0]}"));
  store.BeginBatch();  // a nested batch commits nothing of its own
  EXPECT_TRUE(store.SetString("Gold", "10"));
  EXPECT_TRUE(store.SetInt("Tutorial", 2));
  EXPECT_TRUE(store.EndBatch());
  EXPECT_TRUE(store.DeleteKey("Price"));
  EXPECT_EQ(store.GetString("Gold", ""), "10");
  EXPECT_EQ(RawRow(path_, "Gold"), "text:'20'");
  EXPECT_EQ(RawRow(path_, "BallData"), "");
  EXPECT_EQ(commits, 0);
  EXPECT_FALSE(store.IsPersistent());  // changes wait for the end
  EXPECT_TRUE(store.EndBatch());
  EXPECT_EQ(commits, 1);
  EXPECT_TRUE(store.IsPersistent());
  EXPECT_EQ(RawRow(path_, "Gold"), "text:'10'");
  EXPECT_EQ(RawRow(path_, "Tutorial"), "integer:2");
  EXPECT_EQ(RawRow(path_, "BallData"), "text:'{\"Level\":[1,1,0,0,0,0]}'");

  engine::StoreBatch empty(store);  // a batch that writes nothing commits nothing
  EXPECT_TRUE(empty.Commit());
  EXPECT_EQ(commits, 1);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 0u);
}

// A killed app leaves all of a batch or none of it, however many writes it had made.
TEST_F(SqliteStoreTest, AKillInsideABatchLeavesNoneOfItsWrites) {
  { SqliteStore store(path_); ASSERT_TRUE(store.SetString("Gold", "20")); }
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SqliteStore store(path_);
    store.BeginBatch();
    for (int i = 0; i < 50; ++i) store.SetInt("n" + std::to_string(i), i);
    store.SetString("Gold", "10");
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  SqliteStore store(path_);
  EXPECT_EQ(store.GetString("Gold", ""), "20");
  EXPECT_FALSE(store.HasKey("n0"));
  EXPECT_EQ(store.Values().Size(), 1u);
}

// A commit blocked by another writer keeps the whole batch in memory, says so once, and saves it all
// with the next write that gets through.
TEST_F(SqliteStoreTest, ABlockedBatchIsKeptAndSavedWholeByTheNextWrite) {
  {
    SqliteStore store(path_, std::chrono::milliseconds(50));
    ASSERT_TRUE(store.SetString("Gold", "20"));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::log::Clear();
    {
      engine::StoreBatch purchase(store);
      EXPECT_TRUE(store.SetString("BallData", "{\"Level\":[1,0,0,0,0,0]}"));
      EXPECT_TRUE(store.SetString("Gold", "10"));
      EXPECT_FALSE(purchase.Commit());
    }
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
    EXPECT_EQ(store.GetString("Gold", ""), "10");
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(RawRow(path_, "Gold"), "text:'20'");
    EXPECT_TRUE(store.SetInt("Level", 3));
    EXPECT_TRUE(store.IsPersistent());
  }
  SqliteStore reopened(path_);
  EXPECT_EQ(reopened.GetString("Gold", ""), "10");
  EXPECT_EQ(reopened.GetString("BallData", ""), "{\"Level\":[1,0,0,0,0,0]}");
  EXPECT_EQ(reopened.GetInt("Level", 1), 3);
}

// A second running copy reads but never writes: its batches report that nothing was saved.
TEST_F(SqliteStoreTest, ABatchOfAStoreThatIsNotSavingReportsNothingSaved) {
  SqliteStore first(path_);
  SqliteStore second(path_);
  ASSERT_EQ(second.GetAccess(), SqliteStore::Access::LockedByAnotherCopy);
  engine::StoreBatch batch(second);
  EXPECT_FALSE(second.SetInt("Level", 9));
  EXPECT_EQ(second.GetInt("Level", 1), 9);
  EXPECT_FALSE(batch.Commit());
}

// A child writes numbered values and acknowledges each committed write through a pipe; it is killed
// mid-stream. Every acknowledged value must be in the store afterwards.
TEST_F(SqliteStoreTest, AcknowledgedWritesSurviveKill9) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    SqliteStore store(path_);
    if (!store.IsPersistent()) _exit(2);
    for (std::int32_t i = 0;; ++i) {
      if (!store.SetInt("n" + std::to_string(i), i)) _exit(3);
      if (!store.SetString("latest", std::to_string(i))) _exit(3);
      if (write(pipeFds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
  }
  close(pipeFds[1]);

  std::vector<std::int32_t> acknowledged;
  std::int32_t value = 0;
  bool killed = false;
  while (read(pipeFds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
    acknowledged.push_back(value);
    if (!killed && acknowledged.size() == 150) {
      kill(child, SIGKILL);
      killed = true;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended early, status " << status;
  ASSERT_GE(acknowledged.size(), 150u);

  SqliteStore store(path_);
  ASSERT_TRUE(store.IsPersistent());
  EXPECT_TRUE(store.MovedAsidePath().empty());
  for (std::size_t i = 0; i < acknowledged.size(); ++i) {
    ASSERT_EQ(acknowledged[i], static_cast<std::int32_t>(i));
    ASSERT_EQ(store.GetInt("n" + std::to_string(i), -1), acknowledged[i]);
  }
  EXPECT_GE(std::stoi(store.GetString("latest", "-1")), acknowledged.back());
}

}  // namespace
