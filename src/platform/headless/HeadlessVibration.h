#pragma once
// Vibration for tests: records each requested length as given; FailWith makes every call throw.
#include "platform/services/VibrationService.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

class HeadlessVibration final : public VibrationService {
 public:
  void Vibrate(int64_t milliseconds) override;

  void FailWith(std::optional<std::string> message) { failure_ = std::move(message); }
  const std::vector<int64_t>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  std::vector<int64_t> calls_;
  std::optional<std::string> failure_;
};

}  // namespace engine
