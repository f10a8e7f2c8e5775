#pragma once
// The real key-value store: one SQLite file per install.
//
// The store loads the whole file into memory when it opens (a save is a few dozen short values), and
// every read is served from that copy. Every write lands in the copy and then goes to the file as one
// committed transaction in WAL mode with synchronous=FULL, so a value whose write returned true
// survives a killed process and a power cut; the writes of a batch (one player action) go as one
// transaction when the outermost batch ends. Keys and values only reach SQL as bound parameters.
//
// Only a file that is not a database (or not ours: another table of our name), fails the quick
// integrity check, or a folder in the way, is moved aside with a timestamped suffix (kept, never
// deleted) and replaced by a fresh store. A file that is busy, locked, read-only, owned by someone
// else, or cannot be opened right now is never touched: opening retries while it is busy, then plays
// on with what could be read, says once that progress is not being saved, and reports it in Access().
//
// One running copy per save: the store holds an exclusive lock (RunLock: a name that lives as long as the
// process, plus a lock file beside the save) for its whole life; nothing done to the files frees it. A
// copy that starts while another is quitting waits up to a second for it. A second copy reads the values
// but never writes, and reports LockedByAnotherCopy without logging it, so the program decides what to
// do and says so (the game says it in one line and quits).
//
// A write that fails (full disk, a journal owned by someone else) keeps its value in memory for this
// run and is retried with the next write; each kind of failure is logged once and IsPersistent()
// stays false until a write gets through again (said once too). On a nearly full disk the write-ahead
// log is kept to the size of one commit, and a write that finds the disk full frees the log's space
// and tries once more before it counts as failed.
//
// A save file replaced under the running game (deleted, moved, a folder or a link in its place) is
// noticed at the next write: the store says so once, keeps what is in the way, and writes the whole
// progress to a fresh save at the path.
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace engine {

class RunLock;
namespace sqlite_file {
class Connection;
enum class Outcome;
}

class SqliteStore final : public KeyValueStore {
 public:
  enum class Access {
    Saving,               // the file is this run's: writes land on disk
    LockedByAnotherCopy,  // another running copy holds the save: its values are read, nothing is written
    ReadOnly,             // the file can be read but not written: its values are played on, nothing is saved
    MemoryOnly,           // nothing could be read: an empty store that lasts for this run
  };

  // `busyTimeout` bounds both the wait for another writer on each write and the retries on opening.
  explicit SqliteStore(std::filesystem::path path,
                       std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(2000));
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool HasKey(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override;
  std::string GetString(std::string_view key, std::string_view fallback) const override;

  // False when the value did not reach the file (it is still kept for this run).
  bool SetInt(std::string_view key, std::int32_t value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool DeleteKey(std::string_view key) override;
  Kind KindOf(std::string_view key) const override;
  // An integer or a text is copied as a write of that value; any other value is copied row to row
  // inside the file, so it is kept exactly as it was found.
  bool CopyValue(std::string_view from, std::string_view to) override;
  // The writes of the outermost batch wait in memory (reads show them) and go to the file in one
  // transaction at its end, with any held-back changes; a failed commit keeps them all for the next write.
  void BeginBatch() override;
  bool EndBatch() override;

  const std::filesystem::path& Path() const { return path_; }
  // What this run reads: every value loaded from the file plus this run's writes.
  const MemoryStore& Values() const { return values_; }
  // The lock file beside the save that, with the lock's name, keeps a second copy out.
  std::filesystem::path LockPath() const;
  Access GetAccess() const { return access_; }
  // True while the store saves and every write so far reached the file.
  bool IsPersistent() const { return access_ == Access::Saving && pending_.empty(); }
  // Where an unusable file found at Path() was moved on opening; empty when none was.
  const std::filesystem::path& MovedAsidePath() const { return movedAside_; }
  // Called after every write whose transaction committed to the file (held-back changes included), never
  // for one kept in memory only.
  void SetCommitListener(std::function<void()> listener) { onCommit_ = std::move(listener); }

 private:
  // A value that only the file holds exactly: the row under `source` as it was loaded.
  struct RowOf {
    std::string source;
  };
  using Value = std::variant<std::int32_t, std::string, RowOf>;
  using Change = std::optional<Value>;  // nullopt: the key is removed

  sqlite_file::Outcome OpenForWriting(std::chrono::steady_clock::time_point deadline, std::string& why);
  bool LoadReadOnly(std::chrono::steady_clock::time_point deadline, std::string& why);
  bool Save(std::string_view key, Change change);
  // Writes every pending change as one transaction; `key` names the write that asked for it in the log.
  bool CommitPending(std::string_view key);
  int WritePending(std::string& why);
  // WritePending with the care a phone's storage needs (SqliteStoreCommit.cpp): a save file replaced
  // under the running game is first written afresh at its path, and a write that finds the disk full
  // folds the log into the file to free its space and tries once more.
  int WritePendingWithCare(std::string& why);
  // The file open for writing is still the one at the save's path (SqliteStoreReplaced.cpp).
  void RememberOpenFile();
  bool OpenFileIsAtPath() const;
  // Keeps whatever took the file's place, writes everything the open file holds to a fresh save at the
  // path and goes on with that one; false (with why) when that could not be done now.
  bool WriteFreshSave(std::string& why);

  std::filesystem::path path_;
  std::chrono::milliseconds busyTimeout_;
  std::unique_ptr<RunLock> lock_;
  std::unique_ptr<sqlite_file::Connection> db_;
  MemoryStore values_;
  // Changes not yet in the file, by key: written together with the next write.
  std::map<std::string, Change, std::less<>> pending_;
  std::set<int> reportedFailures_;  // SQLite result codes already logged during the current outage
  Access access_ = Access::MemoryOnly;
  std::filesystem::path movedAside_;
  std::function<void()> onCommit_;
  // The file open for writing, as the system knows it (device and inode), and whether its replacement
  // at the path was already reported.
  struct FileIdentity {
    std::uint64_t device = 0, inode = 0;
  };
  std::optional<FileIdentity> openFile_;
  bool replacementReported_ = false;
  int batchDepth_ = 0;         // open batches; their writes wait in pending_ until the outermost ends
  std::optional<std::string> batchFirstKey_;  // the first key the open batch wrote, for the log
};

}  // namespace engine
