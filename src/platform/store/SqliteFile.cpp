#include "platform/store/SqliteFile.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

namespace engine::sqlite_file {
namespace {

// `value` has no declared type on purpose: SQLite then keeps exactly what was bound, so the text
// "10" stays text and a 96-digit amount is never turned into a number.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kCountOurName = "SELECT count(*) FROM sqlite_master WHERE name = 'kv'";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";
constexpr const char* kSelectAll = "SELECT key, value FROM kv";
constexpr const char* kCopy =
    "INSERT INTO kv (key, value) SELECT ?2, value FROM kv WHERE key = ?1 "
    "ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Resets a statement when the call that used it ends, so no transaction stays open.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

int Step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Runs one statement to its end; `firstText` receives the first column of the first row.
int Run(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  bool first = true;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (first && firstText != nullptr) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      *firstText = text != nullptr ? text : "";
    }
    first = false;
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// "file:" URI of a path, every byte outside the unreserved set percent-encoded.
std::string FileUri(const std::filesystem::path& path, const char* query) {
  std::string uri = "file:";
  for (unsigned char c : std::filesystem::absolute(path).string()) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    if (plain) {
      uri += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    }
  }
  return uri + "?" + query;
}

}  // namespace

Outcome Classify(int rc) {
  switch (rc & 0xff) {
    case SQLITE_OK:
      return Outcome::Ok;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Outcome::Busy;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return Outcome::NotADatabase;
    default:
      return Outcome::Unavailable;
  }
}

Connection::~Connection() {
  for (sqlite3_stmt* statement : {put_, remove_, all_, copy_}) sqlite3_finalize(statement);
  sqlite3_close(db_);
}

// SQLite's message can quote names read from the file (a damaged schema): kept to one short line.
std::string Connection::Error() const {
  std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
  if (message.size() > 200) message.resize(200);
  for (char& c : message) c = static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? ' ' : c;
  return message;
}

Outcome Connection::Prepare(std::string& why) {
  // A table of the same name but another shape fails here: a database that is not ours.
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {kUpsert, &put_}, {kDelete, &remove_}, {kSelectAll, &all_}, {kCopy, &copy_}};
  for (const auto& [sql, slot] : statements) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
    if (rc == SQLITE_OK) continue;
    why = Error();
    if ((rc & 0xff) == SQLITE_ERROR) {
      why = "not our table: " + why;
      return Outcome::NotADatabase;
    }
    return Classify(rc);
  }
  return Outcome::Ok;
}

Outcome Connection::OpenForWriting(const std::filesystem::path& path, std::chrono::milliseconds busyTimeout,
                                   std::unique_ptr<Connection>& out, std::string& why) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    why = "something other than a file is in the way";
    return Outcome::NotADatabase;
  }

  std::unique_ptr<Connection> connection(new Connection);
  auto fail = [&](int rc) {
    why = connection->Error();
    return Classify(rc);
  };
  int rc = sqlite3_open_v2(path.c_str(), &connection->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(connection->db_, 1);
  // Until the file has passed every check, closing must not fold its WAL into it or delete the WAL:
  // a broken file is kept exactly as it was found.
  sqlite3_db_config(connection->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(connection->db_, "main") == 1) {
    why = "the file cannot be written";
    return Outcome::Unavailable;
  }
  sqlite3_busy_timeout(connection->db_, static_cast<int>(busyTimeout.count()));

  // Every check that can reject the file runs before anything is written to it (switching the
  // journal mode rewrites the header), so a rejected file is moved aside exactly as it was found.
  std::string check;
  if ((rc = Run(connection->db_, "PRAGMA quick_check(1)", &check)) != SQLITE_OK) return fail(rc);
  if (check != "ok") {
    for (char& c : check) c = (c == '\n' || c == '\r') ? ' ' : c;
    why = "integrity check: " + check.substr(0, 200);
    return Outcome::NotADatabase;
  }
  std::string tables;
  if ((rc = Run(connection->db_, kCountOurName, &tables)) != SQLITE_OK) return fail(rc);
  const bool hasTable = tables != "0";
  if (hasTable) {
    if (const Outcome prepared = connection->Prepare(why); prepared != Outcome::Ok) return prepared;
  }

  std::string mode;
  if ((rc = Run(connection->db_, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
  if (mode != "wal") LOG_WARN("save store {} runs in journal mode {} instead of WAL", path.string(), mode);
  if ((rc = Run(connection->db_, "PRAGMA synchronous=FULL")) != SQLITE_OK) return fail(rc);
  if (!hasTable) {
    if ((rc = Run(connection->db_, kCreateTable)) != SQLITE_OK) return fail(rc);
    if (const Outcome prepared = connection->Prepare(why); prepared != Outcome::Ok) return prepared;
  }

  // A journal owned by someone else, for one, lets every read through and refuses every write.
  if ((rc = Run(connection->db_, "BEGIN IMMEDIATE")) != SQLITE_OK) return fail(rc);
  if ((rc = Run(connection->db_, "COMMIT")) != SQLITE_OK) return fail(rc);

  sqlite3_db_config(connection->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  // Neither setting can fail on a file that passed every check above; a log that cannot be folded in
  // now (a reader holds it) is folded in by a later commit.
  Run(connection->db_, ("PRAGMA journal_size_limit=" + std::to_string(kLogSizeLimit)).c_str());
  sqlite3_wal_autocheckpoint(connection->db_, 1);
  sqlite3_wal_checkpoint_v2(connection->db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  out = std::move(connection);
  return Outcome::Ok;
}

Outcome Connection::OpenForReading(const std::filesystem::path& path, std::chrono::milliseconds busyTimeout,
                                   std::unique_ptr<Connection>& out, std::string& why) {
  Outcome outcome = Outcome::Unavailable;
  for (const char* query : {"mode=ro", "immutable=1"}) {
    std::unique_ptr<Connection> connection(new Connection);
    const std::string uri = FileUri(path, query);
    int rc = sqlite3_open_v2(uri.c_str(), &connection->db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_extended_result_codes(connection->db_, 1);
      sqlite3_busy_timeout(connection->db_, static_cast<int>(busyTimeout.count()));
      rc = sqlite3_prepare_v3(connection->db_, kSelectAll, -1, SQLITE_PREPARE_PERSISTENT, &connection->all_,
                              nullptr);
    }
    if (rc == SQLITE_OK) {
      out = std::move(connection);
      return Outcome::Ok;
    }
    why = connection->Error();
    outcome = Classify(rc);
    // A busy file is retried by the caller; any other failure may come from the journal's
    // shared-memory file, which cannot be made in a read-only folder or on a full disk.
    if (outcome == Outcome::Busy) break;
  }
  return outcome;
}

int Connection::ReadAll(const std::function<void(std::string key, Cell value)>& row) {
  StatementUse use(all_);
  int rc;
  while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
    std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(all_, 0)));
    switch (sqlite3_column_type(all_, 1)) {
      case SQLITE_INTEGER:
        row(std::move(key), Cell(static_cast<std::int64_t>(sqlite3_column_int64(all_, 1))));
        break;
      case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all_, 1));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(all_, 1));
        row(std::move(key), Cell(std::string(text != nullptr ? text : "", size)));
        break;
      }
      case SQLITE_FLOAT:
        row(std::move(key), Cell(Other{"holds a real number"}));
        break;
      case SQLITE_BLOB:
        row(std::move(key), Cell(Other{"holds binary data"}));
        break;
      default:
        row(std::move(key), Cell(Other{"holds no value"}));
        break;
    }
  }
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Connection::PutInt(std::string_view key, std::int32_t value) {
  StatementUse use(put_);
  int rc = BindText(put_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(put_, 2, value);
  return rc == SQLITE_OK ? Step(put_) : rc;
}

int Connection::PutText(std::string_view key, std::string_view value) {
  StatementUse use(put_);
  int rc = BindText(put_, 1, key);
  if (rc == SQLITE_OK) rc = BindText(put_, 2, value);
  return rc == SQLITE_OK ? Step(put_) : rc;
}

int Connection::Remove(std::string_view key) {
  StatementUse use(remove_);
  const int rc = BindText(remove_, 1, key);
  return rc == SQLITE_OK ? Step(remove_) : rc;
}

int Connection::CopyRow(std::string_view from, std::string_view to) {
  StatementUse use(copy_);
  int rc = BindText(copy_, 1, from);
  if (rc == SQLITE_OK) rc = BindText(copy_, 2, to);
  return rc == SQLITE_OK ? Step(copy_) : rc;
}

int Connection::Exec(const char* sql) { return Run(db_, sql); }

int Connection::FoldLogAndFreeIt() {
  return sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
}

bool Connection::OutOfSpace(int rc) const {
  if ((rc & 0xff) == SQLITE_FULL) return true;
  return (rc & 0xff) == SQLITE_IOERR && sqlite3_system_errno(db_) == ENOSPC;
}

int Connection::CopyTo(const std::filesystem::path& target, std::string& why) {
  sqlite3* copy = nullptr;
  int rc = sqlite3_open_v2(target.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_extended_result_codes(copy, 1);
    Run(copy, "PRAGMA synchronous=FULL");
    sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db_, "main");
    if (backup == nullptr) {
      rc = sqlite3_extended_errcode(copy);
    } else {
      rc = sqlite3_backup_step(backup, -1);
      const int finished = sqlite3_backup_finish(backup);
      rc = rc == SQLITE_DONE ? finished : rc;
    }
  }
  if (rc != SQLITE_OK) why = copy != nullptr ? sqlite3_errmsg(copy) : "out of memory";
  sqlite3_close(copy);
  return rc;
}

void Connection::KeepJournalOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

}  // namespace engine::sqlite_file
