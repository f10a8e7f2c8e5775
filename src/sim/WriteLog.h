#pragma once
// A store that notes every write it passes on, so a run killed at any moment can be checked against what it
// had asked for: `LoggedStore` forwards every call to the real store and appends one JSON line to a log file
// before each write ("intent": the key, the kind, the value in full) and one after it returned ("done": the
// result). Lines go out as single unbuffered appends, so every line written before a SIGKILL is in the file;
// only the very last one can be cut short, and the reader drops it.
//
// Reading the log back gives the writes in order; a write whose "done" line is missing was under way when the
// run ended: it may or may not have reached the store.
#include "platform/store/KeyValueStore.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sim {

class LoggedStore final : public engine::KeyValueStore {
 public:
  // Appends to `logPath` (made if missing). When it cannot be opened, Ok() is false and the writes are
  // still passed on.
  LoggedStore(engine::KeyValueStore& inner, const std::filesystem::path& logPath);
  ~LoggedStore() override;
  LoggedStore(const LoggedStore&) = delete;
  LoggedStore& operator=(const LoggedStore&) = delete;
  bool Ok() const { return fd_ >= 0; }

  bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
  std::int32_t GetInt(std::string_view key, std::int32_t fallback) const override {
    return inner_.GetInt(key, fallback);
  }
  std::string GetString(std::string_view key, std::string_view fallback) const override {
    return inner_.GetString(key, fallback);
  }
  Kind KindOf(std::string_view key) const override { return inner_.KindOf(key); }

  bool SetInt(std::string_view key, std::int32_t value) override;
  bool SetString(std::string_view key, std::string_view value) override;
  bool DeleteKey(std::string_view key) override;
  bool CopyValue(std::string_view from, std::string_view to) override;

 private:
  void Append(const std::string& line);
  bool Done(bool result);

  engine::KeyValueStore& inner_;
  int fd_ = -1;
  std::uint64_t next_ = 0;  // number of the next write
};

// One write read back from a log.
struct LoggedWrite {
  enum class Op { SetInt, SetString, DeleteKey, CopyValue };
  Op op = Op::SetInt;
  std::string key;  // the key written (the target of a copy)
  std::string from;  // CopyValue: the key copied
  std::int32_t intValue = 0;
  std::string textValue;
  std::optional<bool> result;  // nothing: no "done" line, the write was under way

  // Does the same write on `store` and gives its result.
  bool ApplyTo(engine::KeyValueStore& store) const;
};

// The writes of the log at `path` in order (none when the file is missing); a line that is cut short or
// does not read as a write is skipped.
std::vector<LoggedWrite> ReadWriteLog(const std::filesystem::path& path);

}  // namespace sim
