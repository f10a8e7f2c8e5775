#pragma once
// Reads the rows of the save's key-value table straight from the bytes of a SQLite file, without SQLite.
//
// The browser build keeps its save in the page's storage and carries no SQLite; saves of the older kind
// were a SQLite file (`kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID`, SqliteFile.cpp). This
// reads that one table once, to copy it in: the file's b-tree pages (overflow pages included) and, when
// the file had a write-ahead log beside it, the pages of the log's last complete commit over them, as
// SQLite itself would. Every offset is checked against the bytes at hand and every page is visited at
// most once, so a damaged file gives an error, never a crash or a hang.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::sqlite_kv {

// A value that is neither an integer nor a text (a real number, binary data, NULL): what it holds.
struct OtherValue {
  std::string description;
};

struct Row {
  std::string key;
  std::variant<std::int64_t, std::string, OtherValue> value;
};

struct ReadResult {
  std::vector<Row> rows;  // in key order, as the table keeps them
  std::string error;      // set when the file could not be read: `rows` is then empty
  bool ok() const { return error.empty(); }
};

// `database`: the whole file. `wal`: the whole "-wal" file beside it, or empty when there was none.
// `table`: the table to read (the save's is "kv").
ReadResult ReadKeyValueTable(std::string_view database, std::string_view wal, std::string_view table = "kv");

}  // namespace engine::sqlite_kv
