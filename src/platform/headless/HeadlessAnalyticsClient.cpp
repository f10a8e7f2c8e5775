#include "platform/headless/HeadlessAnalyticsClient.h"

#include <stdexcept>

namespace engine {

void HeadlessAnalyticsClient::Record(const char* operation, std::string_view name) {
  calls_.push_back({operation, std::string(name)});
  if (failure_) throw std::runtime_error(*failure_);
}

}  // namespace engine
