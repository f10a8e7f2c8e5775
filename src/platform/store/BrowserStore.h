#pragma once
// The save in the browser: every value lives in memory, and each commit goes to the page's lasting
// storage at once as one small write of just the keys it changed.
//
// The page loads the saved values before the game starts and hands them over as one JSON object
// (`LoadSnapshot`). A write outside a batch is one commit; the writes of a batch (one player action)
// are gathered and committed together when the outermost batch ends, so the page stores them in one
// transaction. The page owns what happens next (IndexedDB, another tab taking over, storage taken
// away and given back): it says whether it accepted the commit, and keeps what it could not write for
// later itself. Reads never wait on the page.
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// The page's side of the store. `changesJson` is one JSON object: each changed key with its new value
// (a number for an integer, a string for a text) or null when the key was removed.
class BrowserStorage {
 public:
  virtual ~BrowserStorage() = default;
  // One commit for lasting storage. False when the page cannot keep it now (this tab is no longer the
  // one that plays, or storage is gone): the value then lasts for this run only.
  virtual bool Commit(const std::string& changesJson) = 0;
};

class BrowserStore final : public KeyValueStore {
 public:
  explicit BrowserStore(BrowserStorage& storage) : storage_(storage) {}

  // The saved values, as the page read them: a JSON object of integers and texts. A value of another
  // kind (a real number, an integer beyond 32 bits, a record) is kept as unreadable and logged;
  // text that is not such an object loads nothing, with one error line. False in both bad cases.
  bool LoadSnapshot(std::string_view json);

  bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override;
  std::string GetString(std::string_view key, std::string_view fallback) const override;

  // True when the commit was handed to the page (inside a batch: when the write was accepted).
  bool SetInt(std::string_view key, std::int32_t value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool DeleteKey(std::string_view key) override;
  Kind KindOf(std::string_view key) const override { return values_.KindOf(key); }
  bool CopyValue(std::string_view from, std::string_view to) override;

  void BeginBatch() override { ++batchDepth_; }
  bool EndBatch() override;

  // True while every commit so far was handed to the page.
  bool IsPersistent() const { return persistent_; }
  const MemoryStore& Values() const { return values_; }

 private:
  struct Raw {  // a value the game cannot read, as the page holds it (JSON)
    std::string json;
  };
  using Change = std::optional<std::variant<std::int32_t, std::string, Raw>>;  // nullopt: removed
  bool Record(std::string_view key, Change change);
  bool CommitPending();

  BrowserStorage& storage_;
  MemoryStore values_;
  std::map<std::string, std::string, std::less<>> unreadable_;  // key -> its JSON, kept to copy it exactly
  std::map<std::string, Change, std::less<>> pending_;  // this batch's changes, the last one per key
  int batchDepth_ = 0;
  bool persistent_ = true;
};

}  // namespace engine
