#include "report/CustomAnalytics.h"

#include "platform/core/CallLogged.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/GameServicesSdk.h"
#include "platform/services/Services.h"

namespace {

template <class Service, class Call>
void Report(const char* serviceName, const char* report, Call&& call) {
  Service* service = engine::CurrentService<Service>(serviceName);
  if (service == nullptr) return;
  engine::CallLogged(report, [&] { call(*service); });
}

void ToSdk(const char* report, void (engine::GameServicesSdk::*notify)(int64_t), int levelnumber) {
  Report<engine::GameServicesSdk>("publisher SDK", report,
                                  [&](engine::GameServicesSdk& sdk) { (sdk.*notify)(levelnumber); });
}

}  // namespace

void CustomAnalytics::LevelStart(int levelnumber) {
  ToSdk("level started report", &engine::GameServicesSdk::LevelStarted, levelnumber);
}

void CustomAnalytics::LevelComplete(int levelnumber) {
  ToSdk("level completed report", &engine::GameServicesSdk::LevelCompleted, levelnumber);
}

void CustomAnalytics::GameOver(int levelnumber) {
  ToSdk("level failed report", &engine::GameServicesSdk::LevelFailed, levelnumber);
}

void CustomAnalytics::CustomLog(const std::string& message) {
  Report<engine::AnalyticsClient>("analytics client", "design event report",
                                  [&](engine::AnalyticsClient& analytics) { analytics.DesignEvent(message); });
}

std::string MergeEventName(int levelnumber) { return "Merge_" + std::to_string(levelnumber); }
std::string BuyEventName(int levelnumber) { return "Buy_" + std::to_string(levelnumber); }
