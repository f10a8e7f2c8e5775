#pragma once
// A key-value store that lives in memory only: for unit tests and tools, and the copy of the save that
// the SQLite store plays on.
#include "platform/store/KeyValueStore.h"

#include <functional>
#include <map>
#include <utility>
#include <variant>

namespace engine {

class MemoryStore final : public KeyValueStore {
 public:
  bool HasKey(std::string_view key) const override;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override;
  std::string GetString(std::string_view key, std::string_view fallback) const override;

  bool SetInt(std::string_view key, std::int32_t value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool DeleteKey(std::string_view key) override;
  Kind KindOf(std::string_view key) const override;
  bool CopyValue(std::string_view from, std::string_view to) override;
  // Writes land at once either way; a batch only makes them one commit for the commit listener.
  void BeginBatch() override { ++batchDepth_; }
  bool EndBatch() override;

  // Called after every commit: a write outside a batch, or the end of an outermost batch that wrote
  // something. So a test sees each state a killed app could have left behind.
  void SetCommitListener(std::function<void()> listener) { onCommit_ = std::move(listener); }

  // Keeps a value that exists but is neither a 32-bit integer nor text (a real number, a blob, an
  // integer beyond 32 bits found in a file): the key is present, and reading it gives the caller's
  // default with a warning that quotes `description`.
  void SetUnusable(std::string_view key, std::string description);

  // Makes every following write fail (logged, reported false), as a full disk would; for tests.
  void SetFailWrites(bool fail) { failWrites_ = fail; }
  std::size_t Size() const { return values_.size(); }

  // Every readable value in key order, for tools that copy a whole save (unusable values are left out).
  void ForEachValue(const std::function<void(std::string_view key, std::int32_t value)>& onInt,
                    const std::function<void(std::string_view key, std::string_view value)>& onText) const;

 private:
  struct Unusable {
    std::string description;
  };
  using Value = std::variant<std::int32_t, std::string, Unusable>;
  bool RefuseWrite(std::string_view key) const;
  bool Committed();  // after a write that landed; true

  std::map<std::string, Value, std::less<>> values_;
  bool failWrites_ = false;
  int batchDepth_ = 0;
  bool batchWrote_ = false;
  std::function<void()> onCommit_;
};

}  // namespace engine
