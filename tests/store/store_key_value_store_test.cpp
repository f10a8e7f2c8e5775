// The behaviour every key-value store shares, run against the memory and the SQLite store.
#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreBatch.h"
#include "support/store_temp_dir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::KeyValueStore;

// One store to run the shared tests on: make builds it from the test's own temp folder, which the
// memory kind ignores, and name ends up in the test's name.
struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<KeyValueStore>(const StoreTempDir&)> make;
};

const StoreKind kKinds[] = {
    {"Memory", [](const StoreTempDir&) { return std::make_unique<engine::MemoryStore>(); }},
    {"Sqlite", [](const StoreTempDir& dir) { return std::make_unique<engine::SqliteStore>(dir / "save.db"); }},
};

class KeyValueStoreTest : public ::testing::TestWithParam<StoreKind> {
 protected:
  void SetUp() override {
    // The log is cleared after the store is made, so the warning counts in the tests leave out
    // whatever opening logged.
    store_ = GetParam().make(dir_);
    engine::log::Clear();
  }
  // Declared before store_ and so destroyed after it: the store is gone before the folder object
  // it was opened in.
  StoreTempDir dir_;
  std::unique_ptr<KeyValueStore> store_;
};

TEST_P(KeyValueStoreTest, MissingKeysGiveTheDefaults) {
  EXPECT_FALSE(store_->HasKey("Gold"));
  EXPECT_EQ(store_->GetInt("Gold", 7), 7);
  EXPECT_EQ(store_->GetString("Gold", "fallback"), "fallback");
  // Deleting a key that is not there counts as success, and like the reads above it logs no
  // warning.
  EXPECT_TRUE(store_->DeleteKey("Gold"));
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 0u);
}

TEST_P(KeyValueStoreTest, ValuesReadBackExactly) {
  const std::int32_t ints[] = {0, -1, 42, std::numeric_limits<std::int32_t>::min(),
                               std::numeric_limits<std::int32_t>::max()};
  // The default 5 is not among the values, so a read that fell back to it would fail the check.
  for (std::int32_t value : ints) {
    ASSERT_TRUE(store_->SetInt("n", value));
    EXPECT_EQ(store_->GetInt("n", 5), value);
  }
  // Texts that a detour through a number or a C string would change: "007" would come back as 7,
  // 96 nines fit no integer type, and the embedded NUL needs the explicit length 3 or the text
  // would end after "a".
  const std::string texts[] = {"", "10", "007", std::string(96, '9'), "gr\xc3\xbc\xc3\x9f", std::string("a\0b", 3),
                               std::string(100000, 'x')};
  for (const auto& text : texts) {
    ASSERT_TRUE(store_->SetString("t", text));
    // Holds for the empty text too: an empty value is present, not missing.
    EXPECT_TRUE(store_->HasKey("t"));
    EXPECT_EQ(store_->GetString("t", "fallback"), text);
  }
}

TEST_P(KeyValueStoreTest, SettingTheOtherKindReplacesTheValue) {
  ASSERT_TRUE(store_->SetInt("k", 3));
  ASSERT_TRUE(store_->SetString("k", "3"));
  EXPECT_EQ(store_->GetString("k", ""), "3");
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 0u);

  // Reading as the wrong kind yields the default and says so.
  EXPECT_EQ(store_->GetInt("k", -9), -9);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 1u);

  ASSERT_TRUE(store_->SetInt("k", 4));
  EXPECT_EQ(store_->GetInt("k", 0), 4);
  EXPECT_EQ(store_->GetString("k", "dflt"), "dflt");
  // The count runs on from the earlier wrong-kind read, so this second one brings it to 2.
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 2u);
}

TEST_P(KeyValueStoreTest, DeleteRemovesOnlyThatKey) {
  ASSERT_TRUE(store_->SetInt("a", 1));
  ASSERT_TRUE(store_->SetString("b", "two"));
  ASSERT_TRUE(store_->DeleteKey("a"));
  EXPECT_FALSE(store_->HasKey("a"));
  EXPECT_EQ(store_->GetInt("a", 0), 0);
  EXPECT_EQ(store_->GetString("b", ""), "two");
}

TEST_P(KeyValueStoreTest, KeysAreDataNeverCode) {
  // Quotes would end an SQL literal if the key were pasted into the statement, "%" and "_" are
  // LIKE wildcards, and the empty key must work like any other.
  const std::string keys[] = {"'; DROP TABLE kv; --", "\" OR 1=1 --", "", "%", "_", "key\nwith\nbreaks"};
  // Each key stores its own index, 0 to 5, so two keys taken for one another would show; -1 is
  // never stored.
  std::int32_t n = 0;
  for (const auto& key : keys) ASSERT_TRUE(store_->SetInt(key, n++));
  n = 0;
  for (const auto& key : keys) EXPECT_EQ(store_->GetInt(key, -1), n++) << key;
  // It would be found if the stored key "%" were matched as a pattern.
  EXPECT_FALSE(store_->HasKey("anything"));
  ASSERT_TRUE(store_->SetInt("after", 1));
  EXPECT_EQ(store_->GetInt("after", 0), 1);
}

TEST_P(KeyValueStoreTest, KindsAreToldAndCopiesAreExact) {
  using Kind = KeyValueStore::Kind;
  ASSERT_TRUE(store_->SetInt("n", -7));
  ASSERT_TRUE(store_->SetString("t", std::string("a\0b", 3)));
  EXPECT_EQ(store_->KindOf("n"), Kind::Integer);
  EXPECT_EQ(store_->KindOf("t"), Kind::Text);
  EXPECT_EQ(store_->KindOf("none"), Kind::Missing);

  // The order matters: "n" is copied to "n2" before "t" overwrites "n", so "n2" must still hold
  // the integer -7 while "n" ends up as text.
  ASSERT_TRUE(store_->CopyValue("n", "n2"));
  ASSERT_TRUE(store_->CopyValue("t", "t2"));
  ASSERT_TRUE(store_->CopyValue("t", "n"));  // replaces a value of the other kind
  ASSERT_TRUE(store_->CopyValue("t", "t"));  // onto itself: unchanged
  // A missing source makes the copy fail and must leave the target as it was, which the next read
  // of "n2" checks.
  EXPECT_FALSE(store_->CopyValue("none", "n2"));
  EXPECT_EQ(store_->GetInt("n2", 0), -7);
  EXPECT_EQ(store_->GetString("t2", ""), std::string("a\0b", 3));
  EXPECT_EQ(store_->GetString("n", ""), std::string("a\0b", 3));
  EXPECT_EQ(store_->GetString("t", ""), std::string("a\0b", 3));
  EXPECT_EQ(store_->KindOf("n2"), Kind::Integer);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 0u);  // telling a kind reads nothing
}

// Inside a batch every read already shows its writes, whichever store holds them.
TEST_P(KeyValueStoreTest, ABatchReadsItsOwnWrites) {
  ASSERT_TRUE(store_->SetString("Gold", "20"));
  {
    engine::StoreBatch batch(*store_);
    EXPECT_TRUE(store_->SetString("Gold", "10"));
    EXPECT_TRUE(store_->DeleteKey("Gold.unreadable"));
    // The copy must take the "10" written in this batch, not the "20" from before it.
    EXPECT_TRUE(store_->CopyValue("Gold", "Gold.copy"));
    EXPECT_EQ(store_->GetString("Gold.copy", ""), "10");
    EXPECT_TRUE(batch.Commit());
  }
  EXPECT_EQ(store_->GetString("Gold", ""), "10");
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 0u);
}

// The generator appends the kind's name, giving for example
// Stores/KeyValueStoreTest.ValuesReadBackExactly/Sqlite.
INSTANTIATE_TEST_SUITE_P(Stores, KeyValueStoreTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MemoryStoreTest, FailingWritesAreLoggedAndReported) {
  engine::MemoryStore store;
  ASSERT_TRUE(store.SetInt("a", 1));
  // Switched on only after "a" holds 1, so the checks below can tell a refused write or delete
  // from one that went through.
  store.SetFailWrites(true);
  engine::log::Clear();
  EXPECT_FALSE(store.SetInt("a", 2));
  EXPECT_FALSE(store.SetString("b", "x"));
  EXPECT_FALSE(store.DeleteKey("a"));
  EXPECT_FALSE(store.CopyValue("a", "c"));
  // One error for each of the four refused calls.
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 4u);
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_EQ(store.GetInt("a", 0), 1);
  EXPECT_FALSE(store.HasKey("b"));
}


// The memory store tells every commit: each write alone, and each outermost batch that wrote.
TEST(MemoryStoreTest, TheCommitListenerHearsEachWriteAloneAndEachBatchOnce) {
  engine::MemoryStore store;
  std::vector<std::string> commits;
  // Each entry is "Gold/Ball" as the store reads at the moment of the call, so it shows which
  // writes the listener could already see.
  store.SetCommitListener([&] { commits.push_back(store.GetString("Gold", "") + "/" + store.GetString("Ball", "")); });
  store.SetString("Gold", "20");
  {
    engine::StoreBatch purchase(store);
    store.SetString("Ball", "1");
    {
      engine::StoreBatch inner(store);
      store.SetString("Gold", "10");
    }
    // Still only the first lone write: neither the writes in the batch nor the end of the inner
    // batch is announced.
    EXPECT_EQ(commits.size(), 1u);
  }
  { engine::StoreBatch nothing(store); }
  // "20/" comes from the lone write, before any Ball was set, and "10/1" from the end of the outer
  // batch; the batch without writes adds nothing.
  EXPECT_EQ(commits, (std::vector<std::string>{"20/", "10/1"}));
}

}  // namespace
