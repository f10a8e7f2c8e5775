// The game's log file: lines below warning level still reach the file soon, not only at the next warning.
#include "platform/core/Log.h"
#include "support/store_temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Opens the file afresh on each call, so a poll sees what was written since the last one. A file
// that cannot be opened gives an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LogFile, InfoLinesReachTheFileWithinAboutASecond) {
  StoreTempDir dir;
  const auto path = dir / "game.log";
  engine::log::AddFileSink(path.string());
  LOG_INFO("log file probe {}", 7);
  LOG_DEBUG("log file detail {}", 8);
  // The loop ends as soon as the second line shows up, so three seconds is only the limit. A
  // timeout is reported by the expectations below, on the last text read.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  std::string text;
  while (std::chrono::steady_clock::now() < deadline) {
    text = ReadAll(path);
    if (text.find("log file detail 8") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_NE(text.find("log file probe 7"), std::string::npos);
  EXPECT_NE(text.find("log file detail 8"), std::string::npos);
}

}  // namespace
