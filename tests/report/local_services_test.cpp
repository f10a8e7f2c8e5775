/*
 * Checks that reports sent through the local SDK and analytics clients end up as JSON lines in a
 * file and as debug entries in the engine log. Both clients write to a shared ReportLog, so the
 * file keeps the order of calls across them. The fixture clears the engine log and supplies a
 * temporary folder; the tests then read the file back or count log entries. Ready listeners are
 * tested by stepping a Runtime, because its frames call them, not Initialize.
 */
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/desktop/DesktopBackends.h"
#include "platform/headless/HeadlessGameServicesSdk.h"
#include "platform/desktop/LocalAnalyticsClient.h"
#include "platform/desktop/LocalGameServicesSdk.h"
#include "platform/desktop/ReportLog.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/services/Services.h"
#include "support/store_temp_dir.h"
#include "report/CustomAnalytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

using json = nlohmann::ordered_json;

namespace {

std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Adds the condition as 0 or 1 per entry, so an error about the log file, which is not at debug
// level, is left out.
int DebugReportLines() {
  int n = 0;
  for (const auto& e : engine::log::Recent()) n += e.level == spdlog::level::debug && e.text.starts_with("report {");
  return n;
}

struct LocalFixture : ::testing::Test {
  // The engine log outlives a single test; without the clear, the exact counts below would include
  // entries left by earlier tests.
  LocalFixture() { engine::log::Clear(); }
  StoreTempDir dir;
  std::filesystem::path logPath = dir / "data" / "reports.jsonl";  // the folder is made on open
};

TEST_F(LocalFixture, EveryReportIsOneParseableJsonLine) {
  {
    auto log = std::make_shared<engine::ReportLog>(logPath);
    engine::LocalGameServicesSdk sdk(log);
    engine::LocalAnalyticsClient analytics(log);
    sdk.Initialize();
    analytics.Initialize();
    sdk.LevelStarted(7);
    analytics.DesignEvent("Merge_7");
    sdk.LevelCompleted(7);
    sdk.LevelFailed(8);
    analytics.DesignEvent("Buy_\"8\"\n\xff");  // quotes, a line break and a stray byte stay inside one line
  }
  {  // a later session appends
    auto log = std::make_shared<engine::ReportLog>(logPath);
    // This client is never initialised, so the second session adds one design_event line and no
    // initialise line.
    engine::LocalAnalyticsClient(log).DesignEvent("Buy_9");
  }

  const auto lines = ReadLines(logPath);
  // Seven lines from the first session plus one from the second. A wrong count has to stop the
  // test here, because the loop below uses the line index on expected.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(DebugReportLines(), 8);

  struct Expected {
    const char* service;
    const char* event;
    json arguments;
  };
  // The byte 0xFF is not valid UTF-8, so it comes back as the replacement character, bytes EF BF
  // BD; the quotes and the line break survive parsing unchanged.
  const std::vector<Expected> expected{
      {"publisher", "initialise", json::object()},
      {"analytics", "initialise", json::object()},
      {"publisher", "level_started", {{"level", 7}}},
      {"analytics", "design_event", {{"name", "Merge_7"}}},
      {"publisher", "level_completed", {{"level", 7}}},
      {"publisher", "level_failed", {{"level", 8}}},
      {"analytics", "design_event", {{"name", "Buy_\"8\"\n\xEF\xBF\xBD"}}},
      {"analytics", "design_event", {{"name", "Buy_9"}}},
  };
  const std::regex utcTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    const json line = json::parse(lines[i]);
    // ordered_json keeps members in the order read, so the dump matches the line only if that had
    // no extra spaces.
    EXPECT_EQ(line.dump(), lines[i]);  // compact
    std::vector<std::string> keys;
    for (const auto& item : line.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "service", "event", "arguments"}));
    EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), utcTime));
    EXPECT_EQ(line["service"], expected[i].service);
    EXPECT_EQ(line["event"], expected[i].event);
    EXPECT_EQ(line["arguments"], expected[i].arguments);
  }
}

TEST_F(LocalFixture, UnopenableLogIsReportedOnceAndReportsStillReachTheDebugLog) {
  auto log = std::make_shared<engine::ReportLog>(dir.Path());  // a folder, not a file
  EXPECT_FALSE(log->IsWritingToFile());
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
  engine::LocalGameServicesSdk sdk(log);
  sdk.LevelStarted(2);
  sdk.LevelFailed(2);
  // Still the one error from opening: the two reports that could not reach the file add none.
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
  EXPECT_EQ(DebugReportLines(), 2);
}

TEST_F(LocalFixture, ReadyIsHeardFromTheFrameLoopAfterInitialisation) {
  engine::Runtime rt;
  engine::InstallDesktopServices(rt, logPath);
  auto* sdk = rt.GetServer<engine::GameServicesSdk>();
  ASSERT_NE(sdk, nullptr);

  std::vector<std::string> heard;
  sdk->AddReadyListener([&] { heard.push_back("first"); });
  auto removed = sdk->AddReadyListener([&] { heard.push_back("removed"); });
  sdk->AddReadyListener([&] {
    heard.push_back("throws");
    // The throw must not stop the listeners after it; it shows up as the single error counted
    // below.
    throw std::runtime_error("listener broke");
  });
  sdk->AddReadyListener([&] { heard.push_back("after the throw"); });
  sdk->RemoveReadyListener(removed);

  rt.RunFrames(2, 1.0f / 60);  // never initialised: never ready (the boot scene waits)
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(sdk->IsReady());

  sdk->Initialize();
  EXPECT_TRUE(heard.empty());  // not from inside Initialize
  rt.StepFrame(1.0f / 60);
  EXPECT_TRUE(sdk->IsReady());
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "throws", "after the throw"}));
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);

  sdk->AddReadyListener([&] { heard.push_back("late"); });
  rt.RunFrames(3, 1.0f / 60);
  EXPECT_EQ(heard.size(), 4u);  // each listener exactly once, the late one on the next frame
  EXPECT_EQ(heard.back(), "late");

  const auto lines = ReadLines(logPath);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[0])["event"], "initialise");
  EXPECT_EQ(json::parse(lines[1])["event"], "ready");
}

TEST_F(LocalFixture, DesktopServicesRecordTheFacadeReports) {
  engine::Runtime rt;
  engine::InstallDesktopServices(rt, logPath);
  engine::InstallDesktopServices(rt, logPath);  // a second set is refused, so nothing is reported twice
  CustomAnalytics::LevelStart(3);
  CustomAnalytics::CustomLog(MergeEventName(3));
  const auto lines = ReadLines(logPath);
  // Neither service was initialised here, so the two facade reports are the whole file.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[0])["arguments"], json({{"level", 3}}));
  EXPECT_EQ(json::parse(lines[1])["arguments"], json({{"name", "Merge_3"}}));
}

TEST_F(LocalFixture, HeadlessReadyCanBeHeldBackByTheTest) {
  engine::Runtime rt;
  auto services = engine::InstallHeadlessServices(rt);
  services.sdk->SetAutoReady(false);
  int heard = 0;
  services.sdk->AddReadyListener([&] { ++heard; });
  services.sdk->Initialize();
  rt.RunFrames(5, 1.0f / 60);
  EXPECT_EQ(heard, 0);
  // Five frames after Initialize were not enough with automatic readiness off; the listener runs
  // after this call, and once over the two frames that follow.
  services.sdk->SignalReady();
  rt.RunFrames(2, 1.0f / 60);
  EXPECT_EQ(heard, 1);
}

TEST(ReportLogPath, LivesInTheDataFolder) {
  StoreTempDir dir;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may overwrite the storage that getenv's pointer refers to.
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  const auto path = engine::DefaultReportLogPath();
  // Restored before the check, and an unset variable is unset again, not left empty, so later
  // tests see the environment as it was.
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(path, dir.Path() / "merge-tower" / "reports.jsonl");
}

}  // namespace
