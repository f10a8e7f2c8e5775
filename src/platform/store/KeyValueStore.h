#pragma once
// A per-install key-value store: texts and signed 32-bit integers under text keys.
//
// A key holds one value. Setting it with the other kind replaces the old value; reading it as the
// wrong kind yields the caller's default (and a warning in the log). Writes never throw and report as a
// bool whether the change reached the store's lasting storage; a store that cannot save still keeps
// the change for this run where it can (reads show it), logs why, and the game carries on.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  virtual bool HasKey(std::string_view key) const = 0;
  virtual std::int32_t GetInt(std::string_view key, std::int32_t fallback) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback) const = 0;

  virtual bool SetInt(std::string_view key, std::int32_t value) = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  // Removing a missing key succeeds.
  virtual bool DeleteKey(std::string_view key) = 0;

  // What `key` holds, found without reading it as either kind (so nothing is logged). `Other` is a
  // value that is neither a 32-bit integer nor text (a real number, binary data, an integer beyond
  // 32 bits found in a file): it reads as the caller's default whichever way it is read.
  enum class Kind { Missing, Integer, Text, Other };
  virtual Kind KindOf(std::string_view key) const = 0;
  // Copies the value under `from` to `to` exactly, whatever its kind (an `Other` value too, so a
  // value the game cannot read can be kept before it is replaced). False when `from` is missing or
  // the copy did not reach lasting storage (it is still kept for this run where it can be).
  virtual bool CopyValue(std::string_view from, std::string_view to) = 0;

  // One player action is one commit: every write between BeginBatch and the matching EndBatch reaches
  // lasting storage together or not at all (a merge, a purchase or a win is never half saved). Batches
  // nest and only the outermost one commits. Reads inside a batch already show its writes, and a write
  // inside a batch reports true once it is accepted for this run; EndBatch reports whether the whole
  // batch reached lasting storage. Prefer the scoped `StoreBatch` (StoreBatch.h) to calling these.
  // Stores without lasting storage keep the default: each write stands alone.
  virtual void BeginBatch() {}
  virtual bool EndBatch() { return true; }
};

}  // namespace engine
