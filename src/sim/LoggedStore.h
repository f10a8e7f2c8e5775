#pragma once
// A store that notes every write it passes on, so a run killed at any moment can be checked against what it
// had asked for: `LoggedStore` forwards every call to the real store and appends one JSON line to a log file
// before each write ("intent": the key, the kind, the value in full) and one after it returned ("done": the
// result). Lines go out as single unbuffered appends, so every line written before a SIGKILL is in the file;
// only the very last one can be cut short, and the reader drops it.
//
// A batch (one player action, committed as one) is noted as one write around its writes: a "batch" line
// when it begins, a "commit" line when its end is reached and the store commits, and a "done" line with the
// commit's result. Its writes are noted inside as usual (their "done" says they were accepted for this run).
//
// Reading the log back gives the commits in order: a write alone, or a batch with its writes. A commit whose
// "done" line is missing was under way when the run ended: it may or may not have reached the store, except a
// batch whose end was never reached, which cannot have reached it.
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
  void BeginBatch() override;
  bool EndBatch() override;

 private:
  void Append(const std::string& line);
  bool Done(bool result);

  engine::KeyValueStore& inner_;
  int fd_ = -1;
  std::uint64_t next_ = 0;  // number of the next write
  std::uint64_t nextBatch_ = 1;
  std::uint64_t batch_ = 0;  // number of the open outermost batch, 0 when none is open
  int batchDepth_ = 0;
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
  std::uint64_t batch = 0;     // the batch it was made in, 0 for a write alone

  // Does the same write on `store` and gives its result.
  bool ApplyTo(engine::KeyValueStore& store) const;
};

// What reached the store at once: one write alone, or every write of one batch.
struct LoggedCommit {
  std::vector<LoggedWrite> writes;
  bool batch = false;
  // A write alone: its result. A batch: the result of its commit. Nothing: the run ended before it was known.
  std::optional<bool> result;
  bool ending = false;  // a batch's "commit" line was written: the store was committing it

  // The commit was under way at the end of the run, so the store may hold it: a write alone without its
  // "done", or a batch whose end was reached. A batch still being filled cannot have reached the store.
  bool MayHaveLanded() const { return !result && (!batch || ending); }
};

// The writes of the log at `path` in order (none when the file is missing); a line that is cut short or
// does not read as a write is skipped.
std::vector<LoggedWrite> ReadWriteLog(const std::filesystem::path& path);
// The same log as its commits, in order.
std::vector<LoggedCommit> ReadCommitLog(const std::filesystem::path& path);

}  // namespace sim
