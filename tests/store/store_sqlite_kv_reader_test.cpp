// The reader of a save file's key-value table without SQLite, on files the real SQLite wrote: every
// kind and length of value (overflow pages, several levels of b-tree, page sizes), what a write-ahead
// log holds and what a cut-short commit in it does not, and damaged files (an error, never a crash).
#include "platform/store/SqliteKvReader.h"
#include "platform/store/SqliteStore.h"
#include "support/store_temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <random>
#include <string>
#include <vector>

namespace {

using engine::sqlite_kv::ReadKeyValueTable;
using engine::sqlite_kv::Row;

// "key=kind:value" lines, the same for SQLite's own reading and for the reader's.
std::string Describe(const Row& row) {
  if (const auto* i = std::get_if<std::int64_t>(&row.value)) return row.key + "=int:" + std::to_string(*i);
  if (const auto* text = std::get_if<std::string>(&row.value)) return row.key + "=text:" + *text;
  return row.key + "=other:" + std::get<engine::sqlite_kv::OtherValue>(row.value).description;
}

std::vector<std::string> Described(const std::vector<Row>& rows) {
  std::vector<std::string> lines;
  for (const Row& row : rows) lines.push_back(Describe(row));
  return lines;
}

class Db {
 public:
  explicit Db(const std::filesystem::path& path) { EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK); }
  ~Db() { sqlite3_close(db_); }
  void Exec(const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(rc, SQLITE_OK) << (message != nullptr ? message : "") << " in " << sql.substr(0, 80);
    sqlite3_free(message);
  }
  // key, then ?2 as given kind
  void PutText(const std::string& key, const std::string& value) { Put(key, [&](sqlite3_stmt* s) {
    sqlite3_bind_text(s, 2, value.data(), int(value.size()), SQLITE_TRANSIENT); }); }
  void PutInt(const std::string& key, std::int64_t value) { Put(key, [&](sqlite3_stmt* s) {
    sqlite3_bind_int64(s, 2, value); }); }
  // What SQLite itself reads from the table, described as the reader's rows are.
  std::vector<std::string> Select() {
    std::vector<std::string> lines;
    sqlite3_stmt* s = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT key, value FROM kv ORDER BY key", -1, &s, nullptr), SQLITE_OK);
    while (sqlite3_step(s) == SQLITE_ROW) {
      const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
      switch (sqlite3_column_type(s, 1)) {
        case SQLITE_INTEGER: lines.push_back(key + "=int:" + std::to_string(sqlite3_column_int64(s, 1))); break;
        case SQLITE_TEXT:
          lines.push_back(key + "=text:" + std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)),
                                                       sqlite3_column_bytes(s, 1)));
          break;
        case SQLITE_FLOAT: lines.push_back(key + "=other:holds a real number"); break;
        case SQLITE_BLOB: lines.push_back(key + "=other:holds binary data"); break;
        default: lines.push_back(key + "=other:holds no value"); break;
      }
    }
    sqlite3_finalize(s);
    return lines;
  }

 private:
  template <typename Bind>
  void Put(const std::string& key, Bind bind) {
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", -1, &s, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(s, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    bind(s);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
  }
  sqlite3* db_ = nullptr;
};

constexpr const char* kCreate = "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

std::string Text(std::size_t length, char seed) {
  std::string text(length, ' ');
  for (std::size_t i = 0; i < length; ++i) text[i] = char('a' + (i * 7 + std::size_t(seed)) % 26);
  return text;
}

struct Layout {
  const char* name;
  int pageSize;
  int keys;             // how many rows
  std::size_t longest;  // the longest text value
};

class SqliteKvReaderLayouts : public ::testing::TestWithParam<Layout> {};

// Every kind of value the save can meet, and text lengths on both sides of where a value spills onto
// overflow pages (one page, several, the last one just full), in trees of one to several levels.
TEST_P(SqliteKvReaderLayouts, ReadsWhatSqliteReads) {
  const Layout layout = GetParam();
  StoreTempDir dir;
  const auto path = dir / "save.db";
  Db db(path);
  db.Exec("PRAGMA page_size=" + std::to_string(layout.pageSize));
  db.Exec(kCreate);
  db.Exec("BEGIN");
  db.PutInt("Level", 1234);
  db.PutInt("Zero", 0);
  db.PutInt("One", 1);
  db.PutInt("Negative", -7);
  db.PutInt("Big", 5'000'000'000LL);
  db.PutInt("Smallest", INT64_MIN);
  db.PutText("Gold", "123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890");
  db.PutText("Digits", "10");
  db.PutText("Empty", "");
  db.PutText("Unicode", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac");
  db.Exec("INSERT INTO kv VALUES ('Real', 2.5), ('Blob', x'00ff10'), ('Null', NULL)");
  for (std::size_t length : {std::size_t(100), layout.longest / 4, layout.longest / 2, layout.longest - 1,
                             layout.longest}) {
    db.PutText("Long_" + std::to_string(length), Text(length, char(length % 26)));
  }
  for (int i = 0; i < layout.keys; ++i) {
    db.PutText("Key_" + std::to_string(i), "{\"Row\":" + std::to_string(i) + ",\"Pad\":\"" + Text(i % 90, 'k') + "\"}");
  }
  db.Exec("COMMIT");
  const auto result = ReadKeyValueTable(ReadFile(path), "");
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(Described(result.rows), db.Select());
}

INSTANTIATE_TEST_SUITE_P(PageSizesAndTrees, SqliteKvReaderLayouts,
                         ::testing::Values(Layout{"small_pages_deep_tree", 512, 2000, 5000},
                                           Layout{"default_pages", 4096, 300, 40000},
                                           Layout{"default_pages_one_leaf", 4096, 3, 900},
                                           Layout{"largest_pages", 65536, 2000, 200000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SqliteKvReader, ReadsASaveTheGamesOwnStoreWrote) {
  StoreTempDir dir;
  const auto path = dir / "save.db";
  std::vector<std::string> expected;
  {
    engine::SqliteStore store(path);
    store.SetInt("Level", 12);
    store.SetString("Gold", "405");
    store.SetString("BallData", "{\"Level\":[1,2,0,0,3,0,0,0,0,0,0,0]}");
    store.SetInt("Tutorial", 1);
    store.DeleteKey("Tutorial");
  }
  const auto result = ReadKeyValueTable(ReadFile(path), ReadFile(dir / "save.db-wal"));
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(Described(result.rows), (std::vector<std::string>{"BallData=text:{\"Level\":[1,2,0,0,3,0,0,0,0,0,0,0]}",
                                                              "Gold=text:405", "Level=int:12"}));
}

// What is committed but only in the log counts; a commit the log holds only part of does not.
TEST(SqliteKvReader, TakesTheLogsLastCompleteCommitOverTheFile) {
  StoreTempDir dir;
  const auto path = dir / "save.db";
  Db db(path);
  db.Exec("PRAGMA journal_mode=WAL");
  db.Exec("PRAGMA wal_autocheckpoint=0");
  db.Exec(kCreate);
  db.PutInt("Level", 3);
  db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");  // the file holds level 3, the log nothing
  const std::string fileOnly = ReadFile(path);
  db.Exec("BEGIN");
  db.PutInt("Level", 4);
  for (int i = 0; i < 40; ++i) db.PutText("Key_" + std::to_string(i), Text(300, char(i)));
  db.Exec("COMMIT");
  const std::vector<std::string> firstCommit = db.Select();
  const std::string logAfterFirst = ReadFile(dir / "save.db-wal");
  db.Exec("BEGIN");
  db.PutInt("Level", 5);
  db.PutText("Long", Text(20000, 'x'));
  db.Exec("COMMIT");

  // Read while SQLite has them open, as a copy of the folder would be.
  const std::string file = ReadFile(path), log = ReadFile(dir / "save.db-wal");
  ASSERT_EQ(file, fileOnly) << "the test needs the commits to be in the log only";
  auto both = ReadKeyValueTable(file, log);
  ASSERT_TRUE(both.ok()) << both.error;
  EXPECT_EQ(Described(both.rows), db.Select());

  // The second commit cut short (its last frame, the commit frame, missing or damaged): the first stands.
  const std::size_t frame = 24 + 4096;
  for (const std::string& cut : {log.substr(0, log.size() - frame), log.substr(0, log.size() - 100),
                                 log.substr(0, log.size() - 1) + char(log.back() ^ 1)}) {
    const auto result = ReadKeyValueTable(file, cut);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(Described(result.rows), firstCommit);
  }
  EXPECT_EQ(Described(ReadKeyValueTable(file, logAfterFirst).rows), firstCommit);
  // A log that is not one (or of another file size of page) is left out, as SQLite leaves it out.
  const auto withoutLog = ReadKeyValueTable(file, std::string(log.size(), 'x'));
  ASSERT_TRUE(withoutLog.ok());
  EXPECT_EQ(Described(withoutLog.rows), std::vector<std::string>{"Level=int:3"});
}

std::string SmallSave(const StoreTempDir& dir) {
  const auto path = dir / "small.db";
  Db db(path);
  db.Exec("PRAGMA page_size=512");
  db.Exec(kCreate);
  db.Exec("BEGIN");
  for (int i = 0; i < 200; ++i) db.PutText("Key_" + std::to_string(i), Text(std::size_t(i) * 13 % 900, char(i)));
  db.Exec("COMMIT");
  return ReadFile(path);
}

TEST(SqliteKvReader, ADamagedFileIsAnErrorNeverACrash) {
  StoreTempDir dir;
  const std::string good = SmallSave(dir);
  ASSERT_TRUE(ReadKeyValueTable(good, "").ok());
  // The table's root (page 2, an interior page of this tree) with its right-most child pointing back at it.
  ASSERT_EQ(good[512], '\x02');
  std::string selfLoop = good;
  selfLoop.replace(512 + 8, 4, std::string("\0\0\0\x02", 4));
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"empty", ""},
      {"too short", good.substr(0, 60)},
      {"not a database", std::string(4096, 'x')},
      {"cut after the first page", good.substr(0, 512)},
      {"page size zeroed", good.substr(0, 16) + std::string(2, '\0') + good.substr(18)},
      {"first page's type byte wrong", good.substr(0, 100) + "\x07" + good.substr(101)},
      {"a page that is its own child", selfLoop},
  };
  for (const Case& c : cases) {
    const auto result = ReadKeyValueTable(c.bytes, "");
    EXPECT_FALSE(result.ok()) << c.what;
    EXPECT_TRUE(result.rows.empty()) << c.what;
  }
  // Another table of another name only.
  {
    const auto path = dir / "other.db";
    Db db(path);
    db.Exec("CREATE TABLE settings (k TEXT, v)");
    db.Exec("INSERT INTO settings VALUES ('Level', 3)");
    EXPECT_NE(ReadKeyValueTable(ReadFile(path), "").error.find("no table kv"), std::string::npos);
  }
  // A table of our name that is not ours (rows by number).
  {
    const auto path = dir / "rowid.db";
    Db db(path);
    db.Exec("CREATE TABLE kv (key TEXT, value)");
    db.Exec("INSERT INTO kv VALUES ('Level', 3)");
    EXPECT_FALSE(ReadKeyValueTable(ReadFile(path), "").ok());
  }
  // Any byte of any page changed: the reader ends, with the rows or with an error.
  std::mt19937 random(7);
  for (int trial = 0; trial < 3000; ++trial) {
    std::string damaged = good;
    const int changes = 1 + int(random() % 4);
    for (int i = 0; i < changes; ++i) damaged[random() % damaged.size()] = char(random());
    const auto result = ReadKeyValueTable(damaged, "");
    if (!result.ok()) {
      EXPECT_TRUE(result.rows.empty());
    }
  }
}

}  // namespace
