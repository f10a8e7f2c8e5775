#pragma once
// The real key-value store: one SQLite file per install.
//
// Every write is one committed transaction in WAL mode with synchronous=FULL, so a value whose write
// returned true survives a killed process and a power cut. Keys and values only ever reach SQL as
// bound parameters of prepared statements.
//
// A file that cannot be opened, fails the quick integrity check or is not a database is logged,
// renamed aside with a timestamped suffix (kept, never deleted) and replaced by a fresh store. When not
// even a fresh file can be made, the store keeps values in memory for this run and IsPersistent()
// turns false, so the game stays playable.
#include "platform/store/KeyValueStore.h"

#include <chrono>
#include <filesystem>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStore final : public KeyValueStore {
 public:
  explicit SqliteStore(std::filesystem::path path,
                       std::chrono::milliseconds busyTimeout = std::chrono::milliseconds(2000));
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  bool HasKey(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override;
  std::string GetString(std::string_view key, std::string_view fallback) const override;

  bool SetInt(std::string_view key, std::int32_t value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool DeleteKey(std::string_view key) override;

  const std::filesystem::path& Path() const { return path_; }
  // False when the file could not be used and values only last until the program ends.
  bool IsPersistent() const { return persistent_; }
  // Where an unusable file found at Path() was moved on opening; empty when none was.
  const std::filesystem::path& MovedAsidePath() const { return movedAside_; }

 private:
  struct Connection;
  enum class OpenOutcome { Ok, FileBroken, Unavailable };

  OpenOutcome TryOpen(const std::string& name, std::string& why);
  bool Write(sqlite3_stmt* statement, std::string_view key, const char* what);

  std::filesystem::path path_;
  std::chrono::milliseconds busyTimeout_;
  std::unique_ptr<Connection> db_;
  bool persistent_ = false;
  std::filesystem::path movedAside_;
};

}  // namespace engine
