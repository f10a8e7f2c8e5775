// The browser's store against a stand-in for the page: what each commit hands over, batches as one
// commit, the saved values read back, and a page that cannot keep a commit.
#include "platform/core/Log.h"
#include "platform/store/BrowserStore.h"
#include "platform/store/StoreBatch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using engine::BrowserStore;
using engine::KeyValueStore;
using nlohmann::json;

// Keeps what the page would write to IndexedDB: every commit, and the values they add up to.
class FakePage final : public engine::BrowserStorage {
 public:
  bool Commit(const std::string& changesJson) override {
    json changes = json::parse(changesJson);
    commits.push_back(changes);
    if (!accepts) return false;
    for (const auto& [key, value] : changes.items()) {
      if (value.is_null()) saved.erase(key);
      else saved[key] = value;
    }
    return true;
  }
  std::vector<json> commits;
  json saved = json::object();
  bool accepts = true;
};

class BrowserStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::log::Clear(); }
  FakePage page_;
  BrowserStore store_{page_};
};

TEST_F(BrowserStoreTest, EachWriteOutsideABatchIsOneCommitOfJustItsKey) {
  ASSERT_TRUE(store_.SetInt("Level", 6));
  ASSERT_TRUE(store_.SetString("Gold", "41"));
  ASSERT_TRUE(store_.SetString("Count", "7"));  // a text of digits stays a text
  ASSERT_TRUE(store_.DeleteKey("Gold"));
  ASSERT_TRUE(store_.DeleteKey("Missing"));  // nothing to tell the page
  ASSERT_EQ(page_.commits.size(), 4u);
  EXPECT_EQ(page_.commits[0], json({{"Level", 6}}));
  EXPECT_EQ(page_.commits[1], json({{"Gold", "41"}}));
  EXPECT_EQ(page_.commits[2], json({{"Count", "7"}}));
  EXPECT_EQ(page_.commits[3], json({{"Gold", nullptr}}));
  EXPECT_TRUE(store_.IsPersistent());
}

TEST_F(BrowserStoreTest, APlayerActionIsOneCommitWhenTheOutermostBatchEnds) {
  store_.SetString("Gold", "36");
  page_.commits.clear();
  {
    engine::StoreBatch win(store_);
    store_.SetString("Gold", "46");
    {
      engine::StoreBatch inner(store_);  // a nested batch commits with the outer one
      store_.SetInt("Level", 6);
      store_.SetString("LevelData", "{\"HelixLength\":22}");
    }
    EXPECT_TRUE(page_.commits.empty()) << "a nested batch committed on its own";
    EXPECT_EQ(store_.GetInt("Level", 1), 6);  // reads inside the batch see its writes
    store_.SetString("Gold", "51");            // the last write of a key is the one kept
    store_.DeleteKey("BallData");              // missing: nothing to remove
    EXPECT_TRUE(win.Commit());
  }
  ASSERT_EQ(page_.commits.size(), 1u);
  EXPECT_EQ(page_.commits[0], json({{"Gold", "51"}, {"Level", 6}, {"LevelData", "{\"HelixLength\":22}"}}));

  // An empty batch, and a batch end with none begun, hand nothing over.
  { engine::StoreBatch nothing(store_); }
  EXPECT_TRUE(store_.EndBatch());
  EXPECT_EQ(page_.commits.size(), 1u);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 1u);  // the unmatched end
}

TEST_F(BrowserStoreTest, TheSavedValuesReadBackAsTheyWereCommitted) {
  const std::string texts[] = {"", "007", std::string(96, '9'), "gr\xc3\xbc\xc3\x9f", std::string("a\0b", 3),
                               "{\"Level\":[2,0,1,0,0,0]}"};
  for (std::size_t i = 0; i < std::size(texts); ++i) store_.SetString("t" + std::to_string(i), texts[i]);
  store_.SetInt("min", INT32_MIN);
  store_.SetInt("max", INT32_MAX);
  store_.SetInt("gone", 1);
  store_.DeleteKey("gone");

  FakePage next;
  BrowserStore reloaded(next);
  ASSERT_TRUE(reloaded.LoadSnapshot(page_.saved.dump()));
  for (std::size_t i = 0; i < std::size(texts); ++i)
    EXPECT_EQ(reloaded.GetString("t" + std::to_string(i), "fallback"), texts[i]) << "text " << i;
  EXPECT_EQ(reloaded.GetInt("min", 0), INT32_MIN);
  EXPECT_EQ(reloaded.GetInt("max", 0), INT32_MAX);
  EXPECT_FALSE(reloaded.HasKey("gone"));
  EXPECT_TRUE(next.commits.empty()) << "loading wrote to the page";
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 0u);
}

TEST_F(BrowserStoreTest, OddSavedValuesReadAsTheDefaultAndAreCopiedExactly) {
  // Hand-edited or foreign values: a real number, an integer beyond 32 bits, a record, a flag.
  ASSERT_FALSE(store_.LoadSnapshot(R"({"Gold":"5","Real":1.5,"Big":4294967296,"Rec":{"a":[1]},"Flag":true})"));
  EXPECT_EQ(store_.GetString("Gold", ""), "5");
  for (const char* key : {"Real", "Big", "Rec", "Flag"}) {
    EXPECT_EQ(store_.KindOf(key), KeyValueStore::Kind::Other) << key;
    EXPECT_EQ(store_.GetInt(key, -3), -3) << key;
  }
  ASSERT_TRUE(store_.CopyValue("Big", "Big.kept"));
  ASSERT_TRUE(store_.CopyValue("Gold", "Gold.kept"));
  EXPECT_FALSE(store_.CopyValue("Missing", "x"));
  ASSERT_EQ(page_.commits.size(), 2u);
  EXPECT_EQ(page_.commits[0], json({{"Big.kept", 4294967296}}));
  EXPECT_EQ(page_.commits[1], json({{"Gold.kept", "5"}}));
  // A new value replaces the odd one for good.
  store_.SetInt("Big", 3);
  EXPECT_EQ(store_.GetInt("Big", 0), 3);
}

TEST_F(BrowserStoreTest, SavedValuesThatAreNotAnObjectLoadNothing) {
  for (const char* bad : {"", "not json", "[1,2]", "\"Gold\"", "{\"Gold\":"}) {
    FakePage page;
    BrowserStore store(page);
    engine::log::Clear();
    EXPECT_FALSE(store.LoadSnapshot(bad)) << bad;
    EXPECT_EQ(store.Values().Size(), 0u) << bad;
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u) << bad;
  }
}

TEST_F(BrowserStoreTest, ACommitThePageCannotKeepLastsForTheRunAndSavingResumes) {
  page_.accepts = false;
  EXPECT_FALSE(store_.SetString("Gold", "20"));
  EXPECT_EQ(store_.GetString("Gold", ""), "20");
  EXPECT_FALSE(store_.IsPersistent());
  store_.BeginBatch();
  EXPECT_TRUE(store_.SetInt("Level", 2));  // accepted for this run inside the batch
  EXPECT_FALSE(store_.EndBatch());         // the batch did not reach lasting storage
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 1u) << "the outage is logged once";

  page_.accepts = true;  // the page writes all it holds when storage is back; the store just goes on
  EXPECT_TRUE(store_.SetString("Price", "10"));
  EXPECT_TRUE(store_.IsPersistent());
  EXPECT_EQ(page_.commits.size(), 3u);
}

}  // namespace
