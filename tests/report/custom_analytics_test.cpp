/*
 * Checks that the CustomAnalytics functions pass each report to the right service, and that a
 * failing or absent service does not disturb the caller. Level reports go to the SDK and free-form
 * messages to the analytics client; the headless versions of both record their calls, so a test
 * can compare whole lists. Other tests make the services throw or install none, then count errors
 * and warnings in the engine log. That log outlives a single runtime, so it is cleared before
 * anything is counted.
 */
#include "report/CustomAnalytics.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessAnalyticsClient.h"
#include "platform/headless/HeadlessGameServicesSdk.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/services/Services.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using engine::HeadlessAnalyticsClient;
using engine::HeadlessGameServicesSdk;

namespace {

struct ReportFixture : ::testing::Test {
  // rt is declared before services, so it already exists when the installer receives it. Clearing
  // the log afterwards drops entries from installation and earlier tests, which would upset the
  // exact counts.
  ReportFixture() : services(engine::InstallHeadlessServices(rt)) { engine::log::Clear(); }
  engine::Runtime rt;
  engine::HeadlessServices services;
};

// Counts errors and anything more severe; warnings are left out, which the test without services
// relies on.
size_t ErrorCount() { return engine::log::CountAtLeast(spdlog::level::err); }

TEST_F(ReportFixture, LevelReportsReachThePublisherSdkWithTheLevelNumber) {
  CustomAnalytics::LevelStart(1);
  CustomAnalytics::LevelStart(4);
  CustomAnalytics::LevelComplete(4);
  CustomAnalytics::GameOver(5);
  CustomAnalytics::LevelStart(-2);  // passed on as given; the facade does not judge level numbers
  const std::vector<HeadlessGameServicesSdk::Call> expected{
      {"LevelStarted", 1}, {"LevelStarted", 4}, {"LevelCompleted", 4}, {"LevelFailed", 5}, {"LevelStarted", -2}};
  EXPECT_EQ(services.sdk->Calls(), expected);
  EXPECT_TRUE(services.analytics->Calls().empty());
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(ReportFixture, DesignEventsCarryTheMessageAndTheLevelNumber) {
  EXPECT_EQ(MergeEventName(7), "Merge_7");
  EXPECT_EQ(BuyEventName(12), "Buy_12");
  CustomAnalytics::CustomLog(MergeEventName(7));
  CustomAnalytics::CustomLog(BuyEventName(12));
  CustomAnalytics::CustomLog("");
  const std::vector<HeadlessAnalyticsClient::Call> expected{
      {"DesignEvent", "Merge_7"}, {"DesignEvent", "Buy_12"}, {"DesignEvent", ""}};
  EXPECT_EQ(services.analytics->Calls(), expected);
  EXPECT_TRUE(services.sdk->Calls().empty());
}

// Stands for any game component that reports and then goes on with its work.
class ReportingProbe : public engine::Component {
  ENGINE_COMPONENT(ReportingProbe)
 public:
  int framesCompleted = 0;
  void OnUpdate() override {
    CustomAnalytics::LevelStart(3);
    CustomAnalytics::LevelComplete(3);
    CustomAnalytics::GameOver(3);
    CustomAnalytics::CustomLog("Merge_3");
    // Reached only if none of the four reports above lets an exception out, so this count shows
    // that the failures were contained.
    ++framesCompleted;
  }
};

TEST_F(ReportFixture, ThrowingServicesLeaveTheGameRunningWithOneErrorPerReport) {
  services.sdk->FailWith("sdk not initialised");
  services.analytics->FailWith("no network");
  auto* probe = rt.CreateObject("Reporter")->AddComponent<ReportingProbe>();

  rt.RunFrames(3, 1.0f / 60);

  EXPECT_EQ(probe->framesCompleted, 3);
  // A call is recorded even when it throws, which is what lets attempts be counted here.
  EXPECT_EQ(services.sdk->Calls().size(), 9u);  // each report was attempted, none retried
  EXPECT_EQ(services.analytics->Calls().size(), 3u);
  // Three frames of four reports: nine through the SDK and three through the analytics client. One
  // failure does not hold back the reports after it.
  EXPECT_EQ(ErrorCount(), 12u);
  int sdkErrors = 0, analyticsErrors = 0;
  for (const auto& entry : engine::log::Recent()) {
    if (entry.level < spdlog::level::err) continue;
    // The comparison adds 0 or 1, splitting the total by the message of the service that failed.
    sdkErrors += entry.text.find("sdk not initialised") != std::string::npos;
    analyticsErrors += entry.text.find("no network") != std::string::npos;
  }
  EXPECT_EQ(sdkErrors, 9);
  EXPECT_EQ(analyticsErrors, 3);

  // Once the service recovers, reports flow again.
  services.sdk->FailWith(std::nullopt);
  services.sdk->ClearCalls();
  CustomAnalytics::LevelComplete(8);
  EXPECT_EQ(services.sdk->Calls(), (std::vector<HeadlessGameServicesSdk::Call>{{"LevelCompleted", 8}}));
  // The log was not cleared, so an unchanged total means the last report added no error.
  EXPECT_EQ(ErrorCount(), 12u);
}

// A service may throw something that is not a std::exception at all.
class OddlyFailingAnalytics final : public engine::AnalyticsClient {
 public:
  void Initialize() override {}
  // An int is no std::exception and has no what(), so a handler for that type alone would let it
  // through.
  void DesignEvent(std::string_view) override { throw 42; }
};

TEST(ReportFacade, NonStandardExceptionIsCaughtAndLogged) {
  engine::Runtime rt;
  // Registered under the base type, so the facade finds this client when it looks for an
  // AnalyticsClient.
  rt.AddServer<engine::AnalyticsClient>(std::make_unique<OddlyFailingAnalytics>());
  engine::log::Clear();
  EXPECT_NO_THROW(CustomAnalytics::CustomLog("Buy_2"));
  ASSERT_EQ(ErrorCount(), 1u);
  EXPECT_NE(engine::log::Recent().back().text.find("unknown error"), std::string::npos);
}

TEST(ReportFacade, MissingServicesSkipTheReportsWithOneWarningPerKindInEveryRuntime) {
  for (int run = 0; run < 2; ++run) {  // a later runtime (the next test, say) is told again
    // Built inside the loop, so each pass has a runtime of its own; a warning given once per
    // process would be absent from the second pass.
    engine::Runtime rt;  // nothing installed
    engine::log::Clear();
    EXPECT_NO_THROW({
      CustomAnalytics::LevelStart(1);
      CustomAnalytics::LevelComplete(1);
      CustomAnalytics::GameOver(1);
      CustomAnalytics::CustomLog("Merge_1");
      CustomAnalytics::CustomLog("Merge_2");
    });
    EXPECT_EQ(ErrorCount(), 0u);
    // Five reports give two warnings: one for the three level reports, one for the two messages.
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 2u) << run;  // the SDK and the analytics client
  }
}

}  // namespace
