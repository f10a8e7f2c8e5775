#pragma once
// Vibration in the browser: the page's vibration call (navigator.vibrate), where the browser has one.
// Without it (desktop browsers, some phones), each vibration is a single debug log line.
#include "platform/services/VibrationService.h"

namespace engine {

class BrowserVibration final : public VibrationService {
 public:
  BrowserVibration();
  void Vibrate(int64_t milliseconds) override;

 private:
  bool available_ = false;
};

}  // namespace engine
