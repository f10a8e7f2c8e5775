#include "platform/store/SqliteStore.h"

#include "platform/core/Log.h"
#include "platform/store/RunLock.h"
#include "platform/store/SaveFiles.h"
#include "platform/store/SqliteFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <system_error>
#include <thread>
#include <utility>

namespace engine {
namespace {

using sqlite_file::Connection;
using sqlite_file::Outcome;
using Clock = std::chrono::steady_clock;
using save_files::PathExists;

constexpr auto kRetryPause = std::chrono::milliseconds(10);
// A game told to quit keeps its save until it has saved and torn down (under a tenth of a second).
constexpr auto kQuittingCopyWait = std::chrono::milliseconds(1000);

// The result is at least 1 ms: 0.4 ms left truncates to 0 and a passed deadline gives a negative
// number, and both become 1.
std::chrono::milliseconds Remaining(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return std::max(left, std::chrono::milliseconds(1));
}

// Waits a moment before another try; false once the deadline has passed.
bool PauseBeforeRetry(Clock::time_point deadline) {
  if (Clock::now() >= deadline) return false;
  // With 4 ms left this sleeps 4 ms, not 10, so the pause does not aim past the deadline. If the
  // deadline passes between the two clock reads, the negative duration returns at once.
  std::this_thread::sleep_for(std::min<Clock::duration>(kRetryPause, deadline - Clock::now()));
  return true;
}

// Copies every row of `file` into `values`; returns the SQLite result of the read.
int LoadInto(Connection& file, MemoryStore& values) {
  return file.ReadAll([&](std::string key, sqlite_file::Cell cell) {
    if (const auto* number = std::get_if<std::int64_t>(&cell)) {
      // A stored 2147483648 is one above the largest 32-bit integer; narrowing it would yield a
      // different number, so the key is recorded as unusable with the value in its description.
      if (*number < std::numeric_limits<std::int32_t>::min() || *number > std::numeric_limits<std::int32_t>::max()) {
        values.SetUnusable(key, "holds " + std::to_string(*number) + ", outside 32 bits");
      } else {
        values.SetInt(key, static_cast<std::int32_t>(*number));
      }
    } else if (auto* text = std::get_if<std::string>(&cell)) {
      values.SetString(key, *text);
    } else {
      values.SetUnusable(key, std::get<sqlite_file::Other>(cell).description);
    }
  });
}

// The constructor calls this only for ReadOnly and MemoryOnly, because it returns earlier for the
// other two modes.
const char* AccessText(SqliteStore::Access access) {
  return access == SqliteStore::Access::ReadOnly ? "cannot be written" : "cannot be read or written";
}

}  // namespace

SqliteStore::SqliteStore(std::filesystem::path path, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)), busyTimeout_(busyTimeout) {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  const auto deadline = Clock::now() + busyTimeout_;

  lock_ = std::make_unique<RunLock>(path_, std::min<std::chrono::milliseconds>(busyTimeout_, kQuittingCopyWait));
  if (lock_->GetState() == RunLock::State::NotPossible) {
    LOG_WARN("cannot lock save store {} ({}): nothing keeps a second running copy off it", path_.string(),
             lock_->Why());
  }

  std::string why;
  bool notADatabase = false;
  if (lock_->GetState() == RunLock::State::HeldElsewhere) {
    access_ = Access::LockedByAnotherCopy;
  } else {
    const Outcome outcome = OpenForWriting(deadline, why);
    if (outcome == Outcome::Ok) {
      if (LoadInto(*db_, values_) == SQLITE_OK) {
        access_ = Access::Saving;
        RememberOpenFile();
        return;
      }
      why = db_->Error();
      db_.reset();
      values_ = MemoryStore{};
    }
    notADatabase = outcome == Outcome::NotADatabase;  // and it could not be moved aside
    access_ = Access::ReadOnly;
  }

  std::string readWhy;
  const bool loaded = !notADatabase && LoadReadOnly(deadline, readWhy);
  if (!loaded && access_ == Access::ReadOnly) access_ = Access::MemoryOnly;
  // The program decides what a second copy does, and says it.
  if (access_ == Access::LockedByAnotherCopy) return;
  if (loaded) {
    LOG_ERROR("save store {} {} ({}); playing on with the {} values read from it; progress is not being saved",
              path_.string(), AccessText(access_), why, values_.Size());
  } else {
    LOG_ERROR("save store {} {} ({}{}{}); playing on an empty store; progress is not being saved", path_.string(),
              AccessText(access_), why, readWhy.empty() ? "" : "; reading: ", readWhy);
  }
}

SqliteStore::~SqliteStore() {
  if (!db_ || pending_.empty()) return;
  const std::size_t count = pending_.size();
  std::string why;
  if (WritePendingWithCare(why) != SQLITE_OK) {
    LOG_ERROR("save store {}: {} changed values could not be saved before closing ({})", path_.string(), count, why);
  }
}

std::filesystem::path SqliteStore::LockPath() const { return RunLock::LockFilePath(path_); }

sqlite_file::Outcome SqliteStore::OpenForWriting(Clock::time_point deadline, std::string& why) {
  bool movedAside = false;
  for (;;) {
    // Opening can meet another process half-way through its own opening (changing the journal mode,
    // recovering a journal): SQLite then answers busy at once, whatever the busy timeout says.
    const Outcome outcome = Connection::OpenForWriting(path_, Remaining(deadline), db_, why);
    if (outcome == Outcome::Busy && PauseBeforeRetry(deadline)) continue;
    if (outcome == Outcome::NotADatabase && !movedAside && PathExists(path_)) {
      auto aside = save_files::MoveAside(path_, "broken");
      if (!aside.empty()) {
        LOG_ERROR("save store {} is unusable ({}); kept it as {} and started a fresh store", path_.string(), why,
                  aside.string());
        movedAside_ = std::move(aside);
        movedAside = true;
        continue;
      }
    }
    return outcome;
  }
}

// True means values_ holds what could be read, which may be no rows or only some of them. False
// leaves values_ empty, with the reason in `why`.
bool SqliteStore::LoadReadOnly(Clock::time_point deadline, std::string& why) {
  if (!PathExists(path_)) {
    why = "no file";
    return false;
  }
  for (;;) {
    std::unique_ptr<Connection> reader;
    Outcome outcome = Connection::OpenForReading(path_, Remaining(deadline), reader, why);
    if (outcome == Outcome::Ok) {
      const int rc = LoadInto(*reader, values_);
      if (rc == SQLITE_OK) return true;
      why = reader->Error();
      outcome = sqlite_file::Classify(rc);
      // A read that breaks off for a reason other than busy keeps the rows it got, as a retry is
      // only made for busy. After busy the partial rows are dropped, so the next pass starts from
      // nothing.
      if (outcome != Outcome::Busy) {
        LOG_WARN("save store {}: only {} values could be read ({})", path_.string(), values_.Size(), why);
        return true;
      }
      values_ = MemoryStore{};
    }
    if (outcome == Outcome::Busy && PauseBeforeRetry(deadline)) continue;
    return false;
  }
}

bool SqliteStore::HasKey(std::string_view key) const { return values_.HasKey(key); }

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t fallback) const {
  return values_.GetInt(key, fallback);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) const {
  return values_.GetString(key, fallback);
}

bool SqliteStore::SetInt(std::string_view key, std::int32_t value) { return Save(key, Value(value)); }

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
  return Save(key, Value(std::string(value)));
}

bool SqliteStore::DeleteKey(std::string_view key) { return Save(key, std::nullopt); }

KeyValueStore::Kind SqliteStore::KindOf(std::string_view key) const { return values_.KindOf(key); }

// A missing source returns false and leaves `to` alone, so false can mean either that or a copy
// that did not reach the file.
bool SqliteStore::CopyValue(std::string_view from, std::string_view to) {
  switch (values_.KindOf(from)) {
    case Kind::Missing:
      return false;
    case Kind::Integer:
      return SetInt(to, values_.GetInt(from, 0));
    case Kind::Text:
      return SetString(to, values_.GetString(from, ""));
    case Kind::Other:
      break;
  }
  // An odd value in memory comes straight from the file (every write replaces it), so the file's
  // row under `from` is still the one that was loaded.
  return Save(to, Value(RowOf{std::string(from)}));
}

bool SqliteStore::Save(std::string_view key, Change change) {
  if (!change) {
    values_.DeleteKey(key);
  } else if (const auto* number = std::get_if<std::int32_t>(&*change)) {
    values_.SetInt(key, *number);
  } else if (const auto* text = std::get_if<std::string>(&*change)) {
    values_.SetString(key, *text);
  } else {
    values_.CopyValue(std::get<RowOf>(*change).source, key);
  }
  // Not saving was said once on opening; the game plays on with the value in memory.
  if (access_ != Access::Saving) return false;

  if (batchDepth_ > 0 && !batchFirstKey_) batchFirstKey_ = std::string(key);
  pending_.insert_or_assign(std::string(key), std::move(change));
  if (batchDepth_ > 0) return true;  // goes to the file with the rest of the batch
  return CommitPending(key);
}

void SqliteStore::BeginBatch() { ++batchDepth_; }

bool SqliteStore::EndBatch() {
  if (batchDepth_ == 0) {
    LOG_ERROR("save store {}: a batch was ended that was never begun", path_.string());
    return IsPersistent();
  }
  if (--batchDepth_ > 0) return true;
  const std::optional<std::string> key = std::exchange(batchFirstKey_, std::nullopt);
  if (access_ != Access::Saving) return false;
  if (!key) return pending_.empty();  // nothing written: only held-back changes say otherwise
  return CommitPending(*key);
}

bool SqliteStore::CommitPending(std::string_view key) {
  const bool recovering = !reportedFailures_.empty();
  std::string why;
  const int rc = WritePendingWithCare(why);
  if (rc == SQLITE_OK) {
    if (recovering) LOG_INFO("save store {} saves again; every held-back change is saved", path_.string());
    reportedFailures_.clear();
    if (onCommit_) onCommit_();
    return true;
  }
  if (reportedFailures_.insert(rc & 0xff).second) {
    LOG_ERROR("save store {}: saving key \"{}\" failed ({}); changes are kept for this run and retried with the "
              "next save; progress is not being saved until then",
              path_.string(), key, why);
  }
  return false;
}

// Needs an open db_ and at least one pending change. The queue is cleared only on success.
int SqliteStore::WritePending(std::string& why) {
  // A single change is its own transaction; held-back changes go in with it, all or nothing.
  const bool single = pending_.size() == 1;
  // IMMEDIATE takes the write lock up front, so a busy file shows before any change has been
  // applied.
  int rc = single ? SQLITE_OK : db_->Exec("BEGIN IMMEDIATE");
  // Row copies go first: a held-back copy was asked for before any later change to its source.
  for (const bool copies : {true, false}) {
    for (const auto& [key, change] : pending_) {
      if (rc != SQLITE_OK) break;
      const auto* row = change ? std::get_if<RowOf>(&*change) : nullptr;
      // Say a copy of "a" to "b" is held back and "a" is then set to 5. In key order alone, "a"
      // would be written first and "b" would receive 5; the copies pass gives "b" the old row.
      if ((row != nullptr) != copies) continue;
      if (row != nullptr) {
        rc = db_->CopyRow(row->source, key);
      } else if (!change) {
        rc = db_->Remove(key);
      } else if (const auto* number = std::get_if<std::int32_t>(&*change)) {
        rc = db_->PutInt(key, *number);
      } else {
        rc = db_->PutText(key, std::get<std::string>(*change));
      }
    }
  }
  if (!single && rc == SQLITE_OK) rc = db_->Exec("COMMIT");
  if (rc != SQLITE_OK) {
    // Read before ROLLBACK, which is a statement of its own and would replace the connection's
    // last error.
    why = db_->Error();
    if (!single) db_->Exec("ROLLBACK");
    return rc;
  }
  pending_.clear();
  return SQLITE_OK;
}

}  // namespace engine
