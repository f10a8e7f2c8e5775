// A save that is busy, locked, read-only, foreign-owned or on a full disk is never reset: the store
// plays on with what it can read, leaves the file alone, and says that progress is not being saved.
// Real files throughout: denied permissions are staged for the user "nobody" in a child process (the
// tests run as root in CI, and root is not stopped by file modes), full and read-only disks on a
// small tmpfs mounted for the test (skipped where mounting is refused), other copies by fork.
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "store_child_process.h"
#include "support/store_temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::SqliteStore;
using Access = SqliteStore::Access;
namespace fs = std::filesystem;

const char* Name(Access access) {
  switch (access) {
    case Access::Saving:
      return "Saving";
    case Access::LockedByAnotherCopy:
      return "LockedByAnotherCopy";
    case Access::ReadOnly:
      return "ReadOnly";
    case Access::MemoryOnly:
      return "MemoryOnly";
  }
  return "?";
}

// What a store shows right after opening, and after one write, in a form a child can send back.
std::string Describe(SqliteStore& store) {
  const std::string opened = std::string(Name(store.GetAccess())) + " persistent=" +
                             std::to_string(store.IsPersistent()) + " level=" +
                             std::to_string(store.GetInt("Level", 1)) + " gold=" + store.GetString("Gold", "0");
  const bool saved = store.SetInt("Level", 13);
  return opened + " | saved=" + std::to_string(saved) + " reads=" + std::to_string(store.GetInt("Level", 1)) +
         " persistent=" + std::to_string(store.IsPersistent()) +
         " errors=" + std::to_string(engine::log::CountAtLeast(spdlog::level::err));
}

void MakeSave(const fs::path& path) {
  SqliteStore store(path);
  ASSERT_TRUE(store.IsPersistent());
  ASSERT_TRUE(store.SetInt("Level", 12));
  ASSERT_TRUE(store.SetString("Gold", "500"));
}

void GiveToNobody(const fs::path& path) {
  if (geteuid() != 0) return;
  ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << std::strerror(errno);
}

class SqliteAccessTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::Clear(); }
  StoreTempDir dir_;
  fs::path path_ = dir_ / "save.db";
};

struct DeniedCase {
  const char* name;
  std::function<void(const fs::path& dir, const fs::path& save)> stage;
  const char* expected;
};

// Each staging denies the player's user something; the save must come through it untouched.
TEST_F(SqliteAccessTest, DeniedAccessLeavesTheSaveAloneAndPlaysOnWithWhatCanBeRead) {
  const char* readable = "ReadOnly persistent=0 level=12 gold=500 | saved=0 reads=13 persistent=0 errors=1";
  const char* unreadable = "MemoryOnly persistent=0 level=1 gold=0 | saved=0 reads=13 persistent=0 errors=1";
  const DeniedCase cases[] = {
      {"file owned by another user, read-only",
       [](const fs::path& dir, const fs::path& save) {
         GiveToNobody(dir);
         fs::permissions(save, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       readable},
      {"file nobody may read",
       [](const fs::path& dir, const fs::path& save) {
         GiveToNobody(dir);
         fs::permissions(save, fs::perms::none);
       },
       unreadable},
      {"folder that cannot be written",
       [](const fs::path& dir, const fs::path& save) {
         GiveToNobody(save);
         GiveToNobody(save.string() + ".lock");
         fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
         if (geteuid() != 0) fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
       },
       readable},
      {"journal files owned by another user",
       [](const fs::path& dir, const fs::path& save) {
         // A connection that keeps its journal files on closing leaves -wal and -shm owned by this user.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(save.c_str(), &db), SQLITE_OK);
         int keep = 1;
         ASSERT_EQ(sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keep), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db, "SELECT count(*) FROM kv", nullptr, nullptr, nullptr), SQLITE_OK);
         sqlite3_close(db);
         GiveToNobody(dir);
         GiveToNobody(save);
         GiveToNobody(save.string() + ".lock");
         for (const char* suffix : {"-wal", "-shm"}) {
           ASSERT_TRUE(fs::exists(save.string() + suffix));
           fs::permissions(save.string() + suffix,
                           fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         }
       },
       readable},
  };
  for (const auto& denied : cases) {
    SCOPED_TRACE(denied.name);
    StoreTempDir dir;
    const fs::path save = dir / "save.db";
    MakeSave(save);
    const std::string before = ReadFile(save);
    denied.stage(dir.Path(), save);

    EXPECT_EQ(InChild([&] {
                SqliteStore store(save);
                return Describe(store);
              },
              true),
              denied.expected);

    fs::permissions(dir.Path(), fs::perms::owner_all);
    fs::permissions(save, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadFile(save), before);
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    SqliteStore reopened(save);
    EXPECT_EQ(reopened.GetAccess(), Access::Saving);
    EXPECT_EQ(reopened.GetInt("Level", 1), 12);
    EXPECT_EQ(reopened.GetString("Gold", "0"), "500");
  }
}

TEST_F(SqliteAccessTest, RunningOutOfFileDescriptorsLeavesTheSaveAlone) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer runtime probes memory through a pipe of its own; with no descriptor left it reports
  // every checked object as invalid. The normal build runs this case.
  GTEST_SKIP() << "needs file descriptors that the sanitizer runtime would take";
#endif
  MakeSave(path_);
  const std::string before = ReadFile(path_);
  const std::string report = InChild(
      [&] {
        const rlimit few{32, 32};
        if (setrlimit(RLIMIT_NOFILE, &few) != 0) return std::string("setrlimit failed");
        while (dup(0) >= 0) {
        }
        SqliteStore store(path_);
        return std::string(Name(store.GetAccess())) + " persistent=" + std::to_string(store.IsPersistent());
      },
      false);
  EXPECT_EQ(report, "MemoryOnly persistent=0");
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_TRUE(MovedAside(dir_.Path()).empty());
}

// Another process half-way through a write (here: holding the write lock of a file still in the old
// journal mode) makes switching to WAL answer busy at once; opening waits it out.
TEST_F(SqliteAccessTest, OpeningWaitsForABusyFile) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other,
                         "PRAGMA journal_mode=DELETE; CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) "
                         "WITHOUT ROWID; INSERT INTO kv VALUES ('Level', 8); BEGIN IMMEDIATE; "
                         "INSERT INTO kv VALUES ('Gold', '40')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  std::thread finisher([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The store may be reading at this moment; without a wait of its own the commit would fail and the
    // write roll back on close.
    sqlite3_busy_timeout(other, 5000);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  });
  SqliteStore store(path_, std::chrono::milliseconds(3000));
  finisher.join();
  EXPECT_EQ(store.GetAccess(), Access::Saving);
  EXPECT_EQ(store.GetInt("Level", 1), 8);
  EXPECT_EQ(store.GetString("Gold", "0"), "40");
  EXPECT_TRUE(store.MovedAsidePath().empty());
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 0u);
}

// Twenty pairs of copies start on one fresh save each at the same moment and stay open together:
// in every pair one copy saves and the other knows it is the second; none plays on an empty store.
TEST_F(SqliteAccessTest, CopiesStartingTogetherGetOneSaverAndOneSecondCopy) {
  constexpr int kPairs = 20;
  int start[2], opened[2], hold[2];
  ASSERT_EQ(pipe(start), 0);
  ASSERT_EQ(pipe(opened), 0);
  ASSERT_EQ(pipe(hold), 0);
  std::vector<pid_t> children;
  for (int pair = 0; pair < kPairs; ++pair) {
    const fs::path save = dir_ / ("pair" + std::to_string(pair)) / "save.db";
    for (int copy = 0; copy < 2; ++copy) {
      const pid_t child = fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        close(start[1]);
        close(opened[0]);
        close(hold[1]);
        AwaitClose(start[0]);
        SqliteStore store(save);
        const int code = store.GetAccess() == Access::Saving                ? 10
                         : store.GetAccess() == Access::LockedByAnotherCopy ? 11
                                                                             : 12;
        const char byte = 1;
        if (write(opened[1], &byte, 1) != 1) _exit(13);
        AwaitClose(hold[0]);
        _exit(code);
      }
      children.push_back(child);
    }
  }
  close(start[0]);
  close(opened[1]);
  close(hold[0]);
  close(start[1]);  // all start at once
  char byte;
  for (int n = 0; n < 2 * kPairs; ++n) ASSERT_EQ(read(opened[0], &byte, 1), 1);  // all are open
  close(opened[0]);
  close(hold[1]);

  for (int pair = 0; pair < kPairs; ++pair) {
    int codes[2];
    for (int copy = 0; copy < 2; ++copy) {
      int status = 0;
      ASSERT_EQ(waitpid(children[pair * 2 + copy], &status, 0), children[pair * 2 + copy]);
      ASSERT_TRUE(WIFEXITED(status));
      codes[copy] = WEXITSTATUS(status);
    }
    EXPECT_EQ(codes[0] + codes[1], 21) << "pair " << pair << ": " << codes[0] << ", " << codes[1];
  }
}

// The second copy reads the first one's progress but can never overwrite it.
TEST_F(SqliteAccessTest, SecondCopyReadsButNeverOverwrites) {
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    close(ready[0]);
    close(go[1]);
    SqliteStore store(path_);
    if (!store.IsPersistent() || !store.SetString("Gold", "500")) _exit(2);
    close(ready[1]);
    AwaitClose(go[0]);
    _exit(store.SetString("Gold", "1000") ? 0 : 3);  // the first copy's +500
  }
  close(ready[1]);
  close(go[0]);
  AwaitClose(ready[0]);
  {
    SqliteStore second(path_);
    EXPECT_EQ(second.GetAccess(), Access::LockedByAnotherCopy);
    EXPECT_FALSE(second.IsPersistent());
    EXPECT_EQ(second.GetString("Gold", "0"), "500");
    EXPECT_FALSE(second.SetString("Gold", "1000"));  // the second copy's +500
    EXPECT_FALSE(second.SetString("Gold", "1500"));
    EXPECT_EQ(second.GetString("Gold", "0"), "1500");
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 0u);  // the program says it, not the store
  }
  close(go[1]);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);

  SqliteStore after(path_);
  EXPECT_EQ(after.GetAccess(), Access::Saving);
  EXPECT_EQ(after.GetString("Gold", "0"), "1000");
}

// A small tmpfs mounted for the test; skipped where mounting is refused.
class SqliteSmallDiskTest : public SqliteAccessTest {
 protected:
  void SetUp() override {
    SqliteAccessTest::SetUp();
    fs::create_directories(mount_);
    if (mount("tmpfs", mount_.c_str(), "tmpfs", 0, "size=1m") != 0) {
      GTEST_SKIP() << "cannot mount a small tmpfs here (" << std::strerror(errno)
                   << "); full and read-only disks are not tested";
    }
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) umount2(mount_.c_str(), MNT_DETACH);
  }
  // Writes a filler file until the disk is full.
  void FillDisk() {
    WriteFile(filler_, std::string(2 << 20, 'f'));
    ASSERT_LT(fs::file_size(filler_), 2u << 20);
  }

  fs::path mount_ = dir_ / "disk";
  fs::path save_ = mount_ / "save.db";
  fs::path filler_ = mount_ / "filler";
  bool mounted_ = false;
};

TEST_F(SqliteSmallDiskTest, FullDiskKeepsChangesForTheRunAndSavesThemOnceThereIsRoom) {
  const std::string bigGold(64 * 1024, '9');
  {
    SqliteStore store(save_);
    ASSERT_TRUE(store.IsPersistent());
    ASSERT_TRUE(store.SetInt("Level", 3));
    FillDisk();
    engine::log::Clear();
    EXPECT_FALSE(store.SetString("Gold", bigGold));
    EXPECT_FALSE(store.IsPersistent());
    EXPECT_EQ(store.GetString("Gold", "0"), bigGold);
    EXPECT_FALSE(store.SetString("Gold", bigGold + "9"));
    EXPECT_FALSE(store.SetInt("Level", 4));
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);  // one line for the one kind of failure

    fs::remove(filler_);
    EXPECT_TRUE(store.SetInt("Tutorial", 1));
    EXPECT_TRUE(store.IsPersistent());
    EXPECT_TRUE(store.SetInt("Tutorial", 2));
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::info), 2u) << "one line when saving stops, one when it works again";
  }
  SqliteStore reopened(save_);
  EXPECT_EQ(reopened.GetInt("Level", 1), 4);
  EXPECT_EQ(reopened.GetString("Gold", "0"), bigGold + "9");
  EXPECT_EQ(reopened.GetInt("Tutorial", 0), 2);
}

struct DiskCase {
  const char* name;
  std::function<void()> stage;
};

// Opened on a full or read-only disk, the saved game is played on, never a fresh one.
TEST_F(SqliteSmallDiskTest, UnwritableDiskPlaysOnWithTheSavedGame) {
  MakeSave(save_);
  const std::string before = ReadFile(save_);
  const DiskCase cases[] = {
      {"full disk", [this] { FillDisk(); }},
      {"read-only mount",
       [this] {
         ASSERT_EQ(mount(nullptr, mount_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
             << std::strerror(errno);
       }},
  };
  for (const auto& disk : cases) {
    SCOPED_TRACE(disk.name);
    disk.stage();
    engine::log::Clear();
    {
      SqliteStore store(save_);
      EXPECT_EQ(store.GetInt("Level", 1), 12);
      EXPECT_EQ(store.GetString("Gold", "0"), "500");
      EXPECT_FALSE(store.SetString("Gold", "510"));
      EXPECT_FALSE(store.SetString("Gold", "520"));
      EXPECT_FALSE(store.IsPersistent());
      EXPECT_EQ(store.GetString("Gold", "0"), "520");
      EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);  // said once
    }
    EXPECT_EQ(ReadFile(save_), before);
    EXPECT_TRUE(MovedAside(mount_).empty());
    std::error_code ec;
    fs::remove(filler_, ec);
  }
}

}  // namespace
