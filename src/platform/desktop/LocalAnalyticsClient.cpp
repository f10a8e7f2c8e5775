/*
 * Passes each call straight to the shared log under one service name and keeps no state of its
 * own, so events sent before Initialize are written too.
 */
#include "platform/desktop/LocalAnalyticsClient.h"

#include "platform/desktop/ReportLog.h"

#include <string>
#include <utility>

namespace engine {
namespace {
constexpr std::string_view kService = "analytics";
}

LocalAnalyticsClient::LocalAnalyticsClient(std::shared_ptr<ReportLog> log) : log_(std::move(log)) {}

void LocalAnalyticsClient::Initialize() { log_->Write(kService, "initialise"); }

void LocalAnalyticsClient::DesignEvent(std::string_view name) {
  log_->Write(kService, "design_event", {{"name", std::string(name)}});
}

}  // namespace engine
