#include "platform/store/SqliteStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace engine {
namespace {

// `value` has no declared type on purpose: SQLite then keeps exactly what was bound, so the text
// "10" stays text and a 96-digit amount is never turned into a number.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* kSelectHas = "SELECT 1 FROM kv WHERE key = ?1";
constexpr const char* kSelectValue = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// Resets a statement when the call that used it ends, so no read transaction stays open.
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

bool PathExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, const std::string& suffix) {
  return std::filesystem::path(path.string() + suffix);
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool AnyExists(const std::filesystem::path& base) {
  if (PathExists(base)) return true;
  for (const char* suffix : kCompanionSuffixes) {
    if (PathExists(WithSuffix(base, suffix))) return true;
  }
  return false;
}

// Renames the file and its journal companions to "<name>.broken-<time>[-n]". Returns the new name,
// or empty when the file could not be moved (it is then left where it was, untouched).
std::filesystem::path MoveAside(const std::filesystem::path& path) {
  const std::string stem = path.string() + ".broken-" + Timestamp();
  std::filesystem::path target(stem);
  for (int n = 2; AnyExists(target); ++n) target = stem + "-" + std::to_string(n);

  std::error_code ec;
  std::filesystem::rename(path, target, ec);
  if (ec) {
    LOG_ERROR("cannot move save store {} aside: {}", path.string(), ec.message());
    return {};
  }
  // A journal left from the old file must not be replayed into the fresh one.
  for (const char* suffix : kCompanionSuffixes) {
    const auto companion = WithSuffix(path, suffix);
    if (!PathExists(companion)) continue;
    std::filesystem::rename(companion, WithSuffix(target, suffix), ec);
    if (ec) {
      LOG_ERROR("cannot move {} aside: {}", companion.string(), ec.message());
      return {};
    }
  }
  return target;
}

}  // namespace

struct SqliteStore::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* has = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* remove = nullptr;

  Connection() = default;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() {
    for (sqlite3_stmt* statement : {has, get, put, remove}) sqlite3_finalize(statement);
    sqlite3_close(db);
  }

  std::string Error() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

  // Runs one statement to its end; `firstText` receives the first column of the first row.
  int Run(const char* sql, std::string* firstText = nullptr) {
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
};

SqliteStore::SqliteStore(std::filesystem::path path, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)), busyTimeout_(busyTimeout) {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);

  std::string why;
  OpenOutcome outcome = TryOpen(path_.string(), why);
  if (outcome == OpenOutcome::FileBroken && PathExists(path_)) {
    auto aside = MoveAside(path_);
    if (!aside.empty()) {
      LOG_ERROR("save store {} is unusable ({}); kept it as {} and started a fresh store", path_.string(), why,
                aside.string());
      movedAside_ = std::move(aside);
      outcome = TryOpen(path_.string(), why);
    }
  }
  if (outcome == OpenOutcome::Ok) {
    persistent_ = true;
    return;
  }

  LOG_ERROR("cannot open save store {} ({}); progress made in this run will not be kept", path_.string(), why);
  if (TryOpen(":memory:", why) != OpenOutcome::Ok) {
    LOG_ERROR("cannot open an in-memory store either ({}); nothing will be saved", why);
  }
}

SqliteStore::~SqliteStore() = default;

SqliteStore::OpenOutcome SqliteStore::TryOpen(const std::string& name, std::string& why) {
  // Busy, locked, I/O and memory errors say nothing against the file itself: never move it for them.
  auto classify = [&](int rc, const Connection& connection) {
    why = connection.Error();
    switch (rc & 0xff) {
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
      case SQLITE_NOMEM:
      case SQLITE_IOERR:
      case SQLITE_FULL:
      case SQLITE_INTERRUPT:
        return OpenOutcome::Unavailable;
      default:
        return OpenOutcome::FileBroken;
    }
  };

  auto connection = std::make_unique<Connection>();
  int rc = sqlite3_open_v2(name.c_str(), &connection->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return classify(rc, *connection);
  sqlite3_extended_result_codes(connection->db, 1);
  // Until the file has passed every check, closing must not fold its WAL into it or delete the WAL:
  // a broken file is kept exactly as it was found.
  sqlite3_db_config(connection->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (sqlite3_db_readonly(connection->db, "main") == 1) {
    why = "the file is read-only";
    return OpenOutcome::FileBroken;
  }
  sqlite3_busy_timeout(connection->db, static_cast<int>(busyTimeout_.count()));

  std::string mode;
  if ((rc = connection->Run("PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return classify(rc, *connection);
  if (mode != "wal" && mode != "memory") {
    LOG_WARN("save store {} runs in journal mode {} instead of WAL", name, mode);
  }
  if ((rc = connection->Run("PRAGMA synchronous=FULL")) != SQLITE_OK) return classify(rc, *connection);

  std::string check;
  if ((rc = connection->Run("PRAGMA quick_check(1)", &check)) != SQLITE_OK) return classify(rc, *connection);
  if (check != "ok") {
    for (char& c : check) c = (c == '\n' || c == '\r') ? ' ' : c;
    why = "integrity check: " + check;
    return OpenOutcome::FileBroken;
  }

  if ((rc = connection->Run(kCreateTable)) != SQLITE_OK) return classify(rc, *connection);
  // A table of the same name but another shape fails here.
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {kSelectHas, &connection->has},
      {kSelectValue, &connection->get},
      {kUpsert, &connection->put},
      {kDelete, &connection->remove},
  };
  for (const auto& [sql, slot] : statements) {
    if ((rc = sqlite3_prepare_v3(connection->db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr)) != SQLITE_OK) {
      return classify(rc, *connection);
    }
  }
  sqlite3_db_config(connection->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  db_ = std::move(connection);
  return OpenOutcome::Ok;
}

bool SqliteStore::HasKey(std::string_view key) const {
  if (!db_) return false;
  StatementUse use(db_->has);
  if (BindText(db_->has, 1, key) != SQLITE_OK) return false;
  int rc = sqlite3_step(db_->has);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) LOG_ERROR("save store read of key \"{}\" failed: {}", key, db_->Error());
  return false;
}

std::int32_t SqliteStore::GetInt(std::string_view key, std::int32_t fallback) const {
  if (!db_) return fallback;
  StatementUse use(db_->get);
  if (BindText(db_->get, 1, key) != SQLITE_OK) return fallback;
  int rc = sqlite3_step(db_->get);
  if (rc == SQLITE_DONE) return fallback;
  if (rc != SQLITE_ROW) {
    LOG_ERROR("save store read of key \"{}\" failed: {}", key, db_->Error());
    return fallback;
  }
  if (sqlite3_column_type(db_->get, 0) != SQLITE_INTEGER) {
    LOG_WARN("store key \"{}\" does not hold an integer; using {}", key, fallback);
    return fallback;
  }
  const sqlite3_int64 value = sqlite3_column_int64(db_->get, 0);
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    LOG_WARN("store key \"{}\" holds {}, outside 32 bits; using {}", key, value, fallback);
    return fallback;
  }
  return static_cast<std::int32_t>(value);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) const {
  if (!db_) return std::string(fallback);
  StatementUse use(db_->get);
  if (BindText(db_->get, 1, key) != SQLITE_OK) return std::string(fallback);
  int rc = sqlite3_step(db_->get);
  if (rc == SQLITE_DONE) return std::string(fallback);
  if (rc != SQLITE_ROW) {
    LOG_ERROR("save store read of key \"{}\" failed: {}", key, db_->Error());
    return std::string(fallback);
  }
  if (sqlite3_column_type(db_->get, 0) != SQLITE_TEXT) {
    LOG_WARN("store key \"{}\" does not hold text; using \"{}\"", key, fallback);
    return std::string(fallback);
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(db_->get, 0));
  const int size = sqlite3_column_bytes(db_->get, 0);
  return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool SqliteStore::Write(sqlite3_stmt* statement, std::string_view key, const char* what) {
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_DONE) return true;
  LOG_ERROR("save store {} of key \"{}\" failed: {}", what, key, db_->Error());
  return false;
}

bool SqliteStore::SetInt(std::string_view key, std::int32_t value) {
  if (!db_) {
    LOG_ERROR("save store write of key \"{}\" failed: no store is open", key);
    return false;
  }
  StatementUse use(db_->put);
  if (BindText(db_->put, 1, key) != SQLITE_OK || sqlite3_bind_int64(db_->put, 2, value) != SQLITE_OK) {
    LOG_ERROR("save store write of key \"{}\" failed: {}", key, db_->Error());
    return false;
  }
  return Write(db_->put, key, "write");
}

bool SqliteStore::SetString(std::string_view key, std::string_view value) {
  if (!db_) {
    LOG_ERROR("save store write of key \"{}\" failed: no store is open", key);
    return false;
  }
  StatementUse use(db_->put);
  if (BindText(db_->put, 1, key) != SQLITE_OK || BindText(db_->put, 2, value) != SQLITE_OK) {
    LOG_ERROR("save store write of key \"{}\" failed: {}", key, db_->Error());
    return false;
  }
  return Write(db_->put, key, "write");
}

bool SqliteStore::DeleteKey(std::string_view key) {
  if (!db_) {
    LOG_ERROR("save store delete of key \"{}\" failed: no store is open", key);
    return false;
  }
  StatementUse use(db_->remove);
  if (BindText(db_->remove, 1, key) != SQLITE_OK) {
    LOG_ERROR("save store delete of key \"{}\" failed: {}", key, db_->Error());
    return false;
  }
  return Write(db_->remove, key, "delete");
}

}  // namespace engine
