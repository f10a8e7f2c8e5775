// One running copy per save, whatever is done to the files: a second copy started after the lock file or the
// whole data folder was deleted or replaced still finds the first; a copy that is quitting is waited for; and
// when a lock cannot be taken, the reason given is the real one.
#include "platform/core/Log.h"
#include "platform/store/LockFile.h"
#include "platform/store/SqliteStore.h"
#include "store_child_process.h"
#include "support/store_temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

using engine::SqliteStore;
using Access = SqliteStore::Access;
namespace fs = std::filesystem;
constexpr auto kShortWait = std::chrono::milliseconds(100);

// A first copy in a child process, holding `save` open until Release().
class FirstCopy {
 public:
  explicit FirstCopy(const fs::path& save, std::chrono::milliseconds lingerOnQuit = {}) {
    int ready[2], quit[2];
    if (pipe(ready) != 0 || pipe(quit) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(quit[1]);
      {
        SqliteStore store(save);
        if (store.GetAccess() != Access::Saving || !store.SetInt("Level", 137)) _exit(2);
        close(ready[1]);
        AwaitClose(quit[0]);
        std::this_thread::sleep_for(lingerOnQuit);  // a quitting game saves and tears its scene down first
      }
      _exit(0);
    }
    close(ready[1]);
    close(quit[0]);
    quit_ = quit[1];
    AwaitClose(ready[0]);
    close(ready[0]);
  }
  ~FirstCopy() { Release(); }
  // Tells the copy to quit, without waiting for it to end.
  void Quit() {
    if (quit_ >= 0) close(quit_);
    quit_ = -1;
  }
  // Tells the copy to quit and waits for it; its exit status.
  int Release() {
    Quit();
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + status;
  }

 private:
  pid_t pid_ = -1;
  int quit_ = -1;
};

struct Staging {
  const char* name;
  std::function<void(const fs::path& folder, const fs::path& save)> stage;
};

TEST(RunLockTest, ASecondCopyIsKeptOffWhateverIsDoneToTheFiles) {
  const Staging stagings[] = {
      {"lock file deleted", [](const fs::path&, const fs::path& save) { fs::remove(save.string() + ".lock"); }},
      {"lock file replaced",
       [](const fs::path&, const fs::path& save) {
         const fs::path other = save.string() + ".other";
         WriteFile(other, "");
         fs::rename(other, save.string() + ".lock");
       }},
      {"data folder deleted", [](const fs::path& folder, const fs::path&) { fs::remove_all(folder); }},
      {"data folder moved away",
       [](const fs::path& folder, const fs::path&) { fs::rename(folder, folder.string() + ".old"); }},
  };
  for (const Staging& staging : stagings) {
    SCOPED_TRACE(staging.name);
    StoreTempDir dir;
    const fs::path folder = dir / "merge-tower";
    const fs::path save = folder / "save.db";
    FirstCopy first(save);
    staging.stage(folder, save);
    {
      SqliteStore second(save, kShortWait);
      EXPECT_EQ(second.GetAccess(), Access::LockedByAnotherCopy);
      EXPECT_FALSE(second.SetInt("Level", 1));
    }
    EXPECT_EQ(first.Release(), 0);
  }
}

// The same save reached by another path (a link to its folder) is the same save.
TEST(RunLockTest, ALinkToTheSaveFolderLeadsToTheSameLock) {
  StoreTempDir dir;
  const fs::path save = dir / "data" / "save.db";
  FirstCopy first(save);
  fs::create_directory_symlink(dir / "data", dir / "link");
  SqliteStore second(dir / "link" / "save.db", kShortWait);
  EXPECT_EQ(second.GetAccess(), Access::LockedByAnotherCopy);
  EXPECT_EQ(second.GetInt("Level", 1), 137);
}

// A game that was just told to quit still holds its save while it saves and tears down; a copy started in
// that moment waits for it instead of reporting a second copy.
TEST(RunLockTest, ARelaunchRightAfterAQuitWaitsForTheQuittingCopy) {
  StoreTempDir dir;
  const fs::path save = dir / "save.db";
  FirstCopy first(save, std::chrono::milliseconds(150));
  first.Quit();
  SqliteStore relaunched(save);
  EXPECT_EQ(relaunched.GetAccess(), Access::Saving);
  EXPECT_EQ(relaunched.GetInt("Level", 1), 137);
  EXPECT_EQ(first.Release(), 0);
}

// In a folder that cannot be written and holds no lock file yet, the reason is the folder's, not that of
// the fallback that opens an existing lock file for reading.
TEST(RunLockTest, ALockFileThatCannotBeMadeNamesTheRealReason) {
  StoreTempDir dir;
  const fs::path folder = dir / "locked";
  fs::create_directories(folder);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string why = InChild(
      [&] {
        engine::LockFile lock(folder / "save.db.lock");
        return std::string(lock.GetState() == engine::LockFile::State::NotPossible ? "not possible: " : "taken: ") +
               lock.Why();
      },
      true);
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(why, "not possible: cannot create the lock file: Permission denied");
}

// The store in such a folder still keeps a second copy off, and says nothing about the lock.
TEST(RunLockTest, AnUnwritableFolderStillKeepsASecondCopyOff) {
  StoreTempDir dir;
  const fs::path folder = dir / "locked";
  { SqliteStore make(folder / "save.db"); }
  fs::remove(folder / "save.db.lock");
  chown(folder.c_str(), kNobody, kNobody);
  chown((folder / "save.db").c_str(), kNobody, kNobody);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string report = InChild(
      [&] {
        SqliteStore first(folder / "save.db");
        const std::string lockLines = std::to_string(engine::log::CountAtLeast(spdlog::level::warn));
        const std::string second = InChild(
            [&] {
              SqliteStore other(folder / "save.db", kShortWait);
              return std::string(other.GetAccess() == Access::LockedByAnotherCopy ? "locked" : "not locked");
            },
            false);
        return lockLines + " " + second;
      },
      true);
  fs::permissions(folder, fs::perms::owner_all);
  // One line: the folder cannot be written, so the save cannot be (its log cannot be made there).
  EXPECT_EQ(report, "1 locked");
}

}  // namespace
