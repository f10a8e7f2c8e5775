#pragma once
// One connection to a save file: opening it for writing or for reading only, with each failure sorted
// into what it says about the file, plus the few statements the store runs. Used by SqliteStore only.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite_file {

// What a failed step says. Only NotADatabase speaks against the file itself; everything else (busy,
// locked, read-only, cannot open, permission, I/O, full disk, memory) says the file is unavailable now.
enum class Outcome { Ok, NotADatabase, Busy, Unavailable };

// A value as read from a file: an integer (64 bits, as stored), a text, or anything else, described.
struct Other {
  std::string description;
};
using Cell = std::variant<std::int64_t, std::string, Other>;

class Connection {
 public:
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Opens (creating when missing) for reading and writing: WAL, synchronous=FULL, quick integrity
  // check, our table, and a write lock taken and given back to prove that writing works. The log is kept
  // small, since on a nearly full disk it is what fills the space first: every commit folds it into the
  // file, so the next one starts it over, and it is cut back to kLogSizeLimit whenever it starts over
  // (a log that an earlier run left large is folded in on opening, and cut back with the first write).
  static Outcome OpenForWriting(const std::filesystem::path& path, std::chrono::milliseconds busyTimeout,
                                std::unique_ptr<Connection>& out, std::string& why);
  // Opens an existing file for reading only; where the journal's shared-memory file cannot be made
  // (read-only folder or mount) the file is read as it stands on disk.
  static Outcome OpenForReading(const std::filesystem::path& path, std::chrono::milliseconds busyTimeout,
                                std::unique_ptr<Connection>& out, std::string& why);

  // Hands every stored row to `row`; returns the SQLite result (SQLITE_OK when all rows were read).
  int ReadAll(const std::function<void(std::string key, Cell value)>& row);

  // One statement each, returning the SQLite result code (extended).
  int PutInt(std::string_view key, std::int32_t value);
  int PutText(std::string_view key, std::string_view value);
  int Remove(std::string_view key);
  // Copies the row under `from`, value as stored, to `to` (replacing it); nothing when `from` is missing.
  int CopyRow(std::string_view from, std::string_view to);
  int Exec(const char* sql);

  // Folds the write-ahead log into the file and empties it, freeing its space (waits for readers up to
  // the busy timeout); returns the SQLite result.
  int FoldLogAndFreeIt();
  // True when `rc`, the result of the last failed step, says the disk is full.
  bool OutOfSpace(int rc) const;
  // Writes a copy of the whole database as this connection sees it to a new file at `target`; returns the
  // SQLite result.
  int CopyTo(const std::filesystem::path& target, std::string& why);
  // Closing must then leave the journal files alone: they may no longer be this file's (see SqliteStore).
  void KeepJournalOnClose();

  std::string Error() const;

 private:
  Connection() = default;
  Outcome Prepare(std::string& why);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  sqlite3_stmt* copy_ = nullptr;
};

// The most a write-ahead log keeps of its size once it starts over (a save's commit is one or two pages).
constexpr int kLogSizeLimit = 64 * 1024;

// The sorting of an SQLite result code.
Outcome Classify(int rc);

}  // namespace engine::sqlite_file
