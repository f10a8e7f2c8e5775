#pragma once
// Analytics with no server behind it: every call becomes a line of the report log.
#include "platform/services/AnalyticsClient.h"

#include <memory>

namespace engine {

class ReportLog;

class LocalAnalyticsClient final : public AnalyticsClient {
 public:
  explicit LocalAnalyticsClient(std::shared_ptr<ReportLog> log);

  void Initialize() override;
  void DesignEvent(std::string_view name) override;

 private:
  std::shared_ptr<ReportLog> log_;
};

}  // namespace engine
