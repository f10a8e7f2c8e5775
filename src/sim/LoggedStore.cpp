/*
 * Wraps a key-value store so that its writes leave a trail of JSON lines: an intent goes to the
 * log before the inner store is called, and a line with the result follows once it returns. A run
 * that dies in between therefore leaves an intent without a result. The writes of a batch carry
 * its number, and the outermost begin and end add lines of their own. Reading goes the other way:
 * lines become commits, a batch being one commit and a write outside it another, and ApplyTo can
 * repeat a write on a store.
 */
#include "sim/LoggedStore.h"

#include "platform/core/Log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <utility>

namespace sim {
namespace {

using Json = nlohmann::ordered_json;

// These names are the log's format: OpOf finds an op by comparing against them, so renaming one
// makes older logs unreadable for that op.
constexpr const char* OpName(LoggedWrite::Op op) {
  switch (op) {
    case LoggedWrite::Op::SetInt: return "SetInt";
    case LoggedWrite::Op::SetString: return "SetString";
    case LoggedWrite::Op::DeleteKey: return "DeleteKey";
    case LoggedWrite::Op::CopyValue: return "CopyValue";
  }
  return "SetInt";
}

std::optional<LoggedWrite::Op> OpOf(const std::string& name) {
  for (auto op : {LoggedWrite::Op::SetInt, LoggedWrite::Op::SetString, LoggedWrite::Op::DeleteKey,
                  LoggedWrite::Op::CopyValue})
    if (name == OpName(op)) return op;
  return std::nullopt;
}

// Two digits per byte, zero padded, because FromHex reads fixed pairs: byte 10 becomes "0a".
std::string Hex(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) out += fmt::format("{:02x}", c);
  return out;
}

std::optional<std::string> FromHex(const std::string& hex) {
  if (hex.size() % 2) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
    // The end check refuses a pair of which only the first digit parsed: "4g" gives 4 without an
    // error but stops one character early.
    if (ec != std::errc() || end != hex.data() + i + 2) return std::nullopt;
    out += char(value);
  }
  return out;
}

// The dumped text is thrown away; dump is called because it throws on invalid UTF-8.
bool IsUtf8(std::string_view s) {
  try {
    (void)Json(s).dump();
    return true;
  } catch (const Json::exception&) {
    return false;
  }
}

// Texts that are not UTF-8 (a hand-edited or damaged save) are kept exactly, as hexadecimal under NAME_hex.
void PutText(Json& j, const char* name, std::string_view text) {
  if (IsUtf8(text)) j[name] = text;
  else j[std::string(name) + "_hex"] = Hex(text);
}

std::optional<std::string> GetText(const Json& j, const char* name) {
  if (auto it = j.find(name); it != j.end() && it->is_string()) return it->get<std::string>();
  if (auto it = j.find(std::string(name) + "_hex"); it != j.end() && it->is_string())
    return FromHex(it->get<std::string>());
  return std::nullopt;
}

// Reads the write number without advancing it; Done does that, so intent and result share one
// number. Batch 0 means outside a batch and is left out of the line.
Json Intent(std::uint64_t number, std::uint64_t batch, LoggedWrite::Op op, std::string_view key) {
  Json j;
  j["write"] = number;
  if (batch != 0) j["batch"] = batch;
  j["intent"] = OpName(op);
  PutText(j, "key", key);
  return j;
}

Json BatchLine(std::uint64_t batch, const char* what, bool value) {
  Json j;
  j["batch"] = batch;
  j[what] = value;
  return j;
}

// The presence test must come first, as indexing a const object by an absent key is undefined.
// Negative numbers fail, so callers may read the value as uint64.
bool IsNumber(const Json& j, const char* name) { return j.contains(name) && j[name].is_number_unsigned(); }

}  // namespace

LoggedStore::LoggedStore(engine::KeyValueStore& inner, const std::filesystem::path& logPath) : inner_(inner) {
  fd_ = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  // Without a log the store still works: Append returns at once and writes go on to the inner
  // store.
  if (fd_ < 0) LOG_ERROR("write log {} cannot be opened: {}", logPath.string(), std::strerror(errno));
}

LoggedStore::~LoggedStore() {
  if (fd_ >= 0) ::close(fd_);
}

// A short write continues from where it stopped and an interrupted one is retried. The newline
// goes last, so the reader can tell a line that was cut off. After a failure the descriptor is -1
// and later calls do nothing.
void LoggedStore::Append(const std::string& line) {
  if (fd_ < 0) return;
  const std::string text = line + '\n';
  std::size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + sent, text.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      LOG_ERROR("write log: a line could not be written ({}); no more lines are kept", std::strerror(errno));
      ::close(fd_);
      fd_ = -1;
      return;
    }
    sent += std::size_t(n);
  }
}

// Call exactly once per intent, after the inner store has returned, since this moves on to the
// next number.
bool LoggedStore::Done(bool result) {
  Json j;
  j["write"] = next_++;
  j["done"] = result;
  Append(j.dump());
  return result;
}

bool LoggedStore::SetInt(std::string_view key, std::int32_t value) {
  Json j = Intent(next_, batch_, LoggedWrite::Op::SetInt, key);
  j["value"] = value;
  Append(j.dump());
  return Done(inner_.SetInt(key, value));
}

bool LoggedStore::SetString(std::string_view key, std::string_view value) {
  Json j = Intent(next_, batch_, LoggedWrite::Op::SetString, key);
  PutText(j, "value", value);
  Append(j.dump());
  return Done(inner_.SetString(key, value));
}

bool LoggedStore::DeleteKey(std::string_view key) {
  Append(Intent(next_, batch_, LoggedWrite::Op::DeleteKey, key).dump());
  return Done(inner_.DeleteKey(key));
}

bool LoggedStore::CopyValue(std::string_view from, std::string_view to) {
  // The destination is logged as the key and the source as "from"; ApplyTo passes them back in
  // that order.
  Json j = Intent(next_, batch_, LoggedWrite::Op::CopyValue, to);
  PutText(j, "from", from);
  Append(j.dump());
  return Done(inner_.CopyValue(from, to));
}

void LoggedStore::BeginBatch() {
  // Only the outermost call gets a batch number and a line, while the inner store hears each one.
  // Two begins and two ends log one begin and one commit.
  if (batchDepth_++ == 0) {
    batch_ = nextBatch_++;
    Append(BatchLine(batch_, "begin", true).dump());
  }
  inner_.BeginBatch();
}

bool LoggedStore::EndBatch() {
  if (batchDepth_ == 0) return inner_.EndBatch();  // the store says what is wrong
  if (--batchDepth_ > 0) return inner_.EndBatch();
  const std::uint64_t batch = std::exchange(batch_, 0);
  // Logged before the inner store ends the batch, so a commit line with no done line after it
  // shows that the run stopped during the commit itself.
  Append(BatchLine(batch, "commit", true).dump());
  const bool result = inner_.EndBatch();
  Append(BatchLine(batch, "done", result).dump());
  return result;
}

bool LoggedWrite::ApplyTo(engine::KeyValueStore& store) const {
  switch (op) {
    case Op::SetInt: return store.SetInt(key, intValue);
    case Op::SetString: return store.SetString(key, textValue);
    case Op::DeleteKey: return store.DeleteKey(key);
    case Op::CopyValue: return store.CopyValue(from, key);
  }
  return false;
}

// A file that cannot be read gives an empty list, and lines that do not parse or lack needed
// fields are skipped.
std::vector<LoggedCommit> ReadCommitLog(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();

  std::vector<LoggedCommit> commits;
  // While this is true, the last commit holds at least one write, which the done branch relies on
  // when it takes the last of each.
  bool open = false;  // the last write read has no "done" line yet
  std::uint64_t openNumber = 0;
  std::uint64_t openBatch = 0;  // the batch being read, 0 when none
  std::size_t start = 0;
  // Only whole lines: what follows the last newline was cut by the end of the run.
  for (std::size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start)) {
    const Json j = Json::parse(text.begin() + std::ptrdiff_t(start), text.begin() + std::ptrdiff_t(end), nullptr,
                               false);
    if (!j.is_object()) continue;
    if (!j.contains("write")) {  // a batch line
      if (!IsNumber(j, "batch")) continue;
      const auto batch = j["batch"].get<std::uint64_t>();
      if (j.contains("begin")) {
        LoggedCommit c;
        c.batch = true;
        commits.push_back(std::move(c));
        openBatch = batch;
        // The new commit has no writes yet, so a late done line must not reach into it.
        open = false;
      } else if (batch == openBatch && !commits.empty()) {
        LoggedCommit& c = commits.back();
        if (j.contains("commit")) c.ending = true;
        if (auto done = j.find("done"); done != j.end() && done->is_boolean()) {
          c.result = done->get<bool>();
          openBatch = 0;
        }
      }
      continue;
    }
    if (!IsNumber(j, "write")) continue;
    const auto number = j["write"].get<std::uint64_t>();
    if (auto done = j.find("done"); done != j.end()) {
      if (done->is_boolean() && open && openNumber == number) {
        LoggedCommit& c = commits.back();
        c.writes.back().result = done->get<bool>();
        // Inside a batch the result belongs to the write alone; the commit gets its own from the
        // batch's done line.
        if (!c.batch) c.result = c.writes.back().result;
      }
      open = false;
      continue;
    }
    const auto op = j.contains("intent") && j["intent"].is_string() ? OpOf(j["intent"].get<std::string>())
                                                                     : std::nullopt;
    const auto key = GetText(j, "key");
    if (!op || !key) continue;
    LoggedWrite w;
    w.op = *op;
    w.key = *key;
    if (w.op == LoggedWrite::Op::SetInt) {
      if (!j.contains("value") || !j["value"].is_number_integer()) continue;
      const auto value = j["value"].get<std::int64_t>();
      // Out of range values are skipped, not wrapped: 2147483648 would otherwise turn into
      // -2147483648.
      if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        continue;
      w.intValue = std::int32_t(value);
    } else if (w.op == LoggedWrite::Op::SetString) {
      const auto value = GetText(j, "value");
      if (!value) continue;
      w.textValue = *value;
    } else if (w.op == LoggedWrite::Op::CopyValue) {
      const auto from = GetText(j, "from");
      if (!from) continue;
      w.from = *from;
    }
    // A write joins the last commit only if it names the batch being read. Begin 1, two writes
    // with batch 1, then a write without one give two commits, of two writes and one.
    const bool inBatch = openBatch != 0 && IsNumber(j, "batch") && j["batch"].get<std::uint64_t>() == openBatch;
    if (inBatch) {
      w.batch = openBatch;
    } else {
      commits.emplace_back();
    }
    commits.back().writes.push_back(std::move(w));
    open = true;
    openNumber = number;
  }
  // A batch that wrote nothing committed nothing.
  std::erase_if(commits, [](const LoggedCommit& c) { return c.writes.empty(); });
  return commits;
}

// Flattens the commits in log order, and keeps writes that failed or have no result, so callers
// must check for those themselves.
std::vector<LoggedWrite> ReadWriteLog(const std::filesystem::path& path) {
  std::vector<LoggedWrite> writes;
  for (auto& commit : ReadCommitLog(path))
    for (auto& w : commit.writes) writes.push_back(std::move(w));
  return writes;
}

}  // namespace sim
