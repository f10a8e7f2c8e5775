#pragma once
// Reaching into a save file behind the store's back: writing rows as a hand-edit would, and reading a
// row exactly as SQLite holds it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

// Runs SQL on the save file; the store must not have it open.
inline void RawSql(const std::filesystem::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
  const std::string error = message != nullptr ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << error;
}

// "typeof:quoted value" of one row as the file holds it, "" when the row is missing.
inline std::string RawRow(const std::filesystem::path& path, const std::string& key) {
  sqlite3* db = nullptr;
  std::string row;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT typeof(value) || ':' || quote(value) FROM kv WHERE key = ?1", -1, &statement,
                       nullptr);
    sqlite3_bind_text(statement, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(statement) == SQLITE_ROW) row = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return row;
}
