#include "platform/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <chrono>
#include <deque>
#include <mutex>

namespace engine::log {
namespace {

constexpr std::size_t kRecordLimit = 4096;

// Keeps the last entries in memory so that tests can assert on what was logged.
class RecordSink final : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<Entry> Snapshot() {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
  }
  std::size_t CountAtLeast(spdlog::level::level_enum level) {
    std::lock_guard lock(mutex_);
    std::size_t n = 0;
    for (const auto& e : entries_) n += e.level >= level ? 1 : 0;
    return n;
  }
  void ClearAll() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    entries_.push_back({msg.level, std::string(msg.payload.data(), msg.payload.size())});
    if (entries_.size() > kRecordLimit) entries_.pop_front();
  }
  void flush_() override {}

 private:
  std::deque<Entry> entries_;
};

struct State {
  std::shared_ptr<RecordSink> record = std::make_shared<RecordSink>();
  std::shared_ptr<spdlog::logger> logger;
  State() {
    auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
    console->set_level(spdlog::level::info);
    logger = std::make_shared<spdlog::logger>("game", spdlog::sinks_init_list{console, record});
    logger->set_level(spdlog::level::debug);
    logger->flush_on(spdlog::level::warn);
    spdlog::register_logger(logger);  // so that the periodic flush (see AddFileSink) reaches it
  }
  ~State() { logger->flush(); }
};

State& Shared() {
  static State state;
  return state;
}

}  // namespace

spdlog::logger& Logger() { return *Shared().logger; }
std::vector<Entry> Recent() { return Shared().record->Snapshot(); }
std::size_t CountAtLeast(spdlog::level::level_enum level) { return Shared().record->CountAtLeast(level); }
void Clear() { Shared().record->ClearAll(); }

void AddFileSink(const std::string& path) {
#ifdef __EMSCRIPTEN__
  // In the browser the page's console keeps the log; a file would only grow in the page's storage.
  (void)path;
#else
  try {
    auto file = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path);
    file->set_level(spdlog::level::debug);
    Shared().logger->sinks().push_back(file);
    // Warnings flush at once; everything else reaches the file within a second (and at exit).
    spdlog::flush_every(std::chrono::seconds(1));
  } catch (const std::exception& e) {
    Logger().error("cannot open log file {}: {}", path, e.what());
  }
#endif
}

}  // namespace engine::log
