#pragma once
// Analytics for tests: records every call; FailWith makes every call throw.
#include "platform/services/AnalyticsClient.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class HeadlessAnalyticsClient final : public AnalyticsClient {
 public:
  struct Call {
    std::string operation;  // "Initialize" or "DesignEvent"
    std::string name;       // the design event's name
    bool operator==(const Call&) const = default;
  };

  void Initialize() override { Record("Initialize"); }
  void DesignEvent(std::string_view name) override { Record("DesignEvent", name); }

  void FailWith(std::optional<std::string> message) { failure_ = std::move(message); }
  const std::vector<Call>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  void Record(const char* operation, std::string_view name = {});

  std::vector<Call> calls_;
  std::optional<std::string> failure_;
};

}  // namespace engine
