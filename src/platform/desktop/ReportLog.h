#pragma once
// The local record of every report sent to the outside services: one compact JSON object a line,
// {"time":"2024-05-01T12:00:00.123Z","service":"publisher","event":"level_started","arguments":{"level":7}},
// appended to a file in the game's data folder so that a session can be read back. Every report also
// goes to the debug log. Shared by the local backends of all services.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace engine {

using ReportValue = std::variant<int64_t, std::string>;
using ReportArgument = std::pair<std::string_view, ReportValue>;

class ReportLog {
 public:
  // Opens `path` for appending (creating its folder). If that fails the error is logged once and
  // reports go to the debug log only.
  explicit ReportLog(std::filesystem::path path);
  ReportLog(const ReportLog&) = delete;
  ReportLog& operator=(const ReportLog&) = delete;

  void Write(std::string_view service, std::string_view event, std::initializer_list<ReportArgument> arguments = {});

  const std::filesystem::path& Path() const { return path_; }
  bool IsWritingToFile() const { return file_.is_open() && !failed_; }

 private:
  std::filesystem::path path_;
  std::ofstream file_;
  bool failed_ = false;  // the file stopped taking lines; already logged
};

}  // namespace engine
