#include "platform/desktop/ReportLog.h"

#include "platform/core/Log.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

// Wall-clock time in UTC with milliseconds, e.g. 2024-05-01T12:00:00.123Z.
std::string UtcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  return fmt::format("{}.{:03}Z", std::string_view(text, n), ms);
}

}  // namespace

ReportLog::ReportLog(std::filesystem::path path) : path_(std::move(path)) {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  file_.open(path_, std::ios::out | std::ios::app);
  if (!file_.is_open()) {
    failed_ = true;
    LOG_ERROR("cannot open report log {}; reports go to the debug log only", path_.string());
  }
}

void ReportLog::Write(std::string_view service, std::string_view event,
                      std::initializer_list<ReportArgument> arguments) {
  nlohmann::ordered_json args = nlohmann::ordered_json::object();
  for (const auto& [name, value] : arguments) {
    std::visit([&, key = std::string(name)](const auto& v) { args[key] = v; }, value);
  }
  nlohmann::ordered_json line;
  line["time"] = UtcNow();
  line["service"] = service;
  line["event"] = event;
  line["arguments"] = std::move(args);
  // Replace rather than throw on text that is not valid UTF-8: a report must never fail here.
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

  LOG_DEBUG("report {}", text);
  if (failed_) return;
  file_ << text << '\n';
  file_.flush();  // a crash must not take the last reports with it
  if (!file_) {
    failed_ = true;
    LOG_ERROR("cannot write report log {}; further reports go to the debug log only", path_.string());
  }
}

}  // namespace engine
