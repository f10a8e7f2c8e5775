#include "platform/headless/HeadlessVibration.h"

#include <stdexcept>

namespace engine {

void HeadlessVibration::Vibrate(int64_t milliseconds) {
  calls_.push_back(milliseconds);
  if (failure_) throw std::runtime_error(*failure_);
}

}  // namespace engine
