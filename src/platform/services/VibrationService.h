#pragma once
// Device vibration. Installed as a runtime server (see Services.h); backends: SdlVibration (rumble on
// an attached haptic device) and HeadlessVibration for tests. A phone backend replaces SdlVibration.
#include "platform/core/Server.h"

#include <cstdint>

namespace engine {

class VibrationService : public Server {
 public:
  // Vibrates for `milliseconds`; zero or less does nothing.
  virtual void Vibrate(int64_t milliseconds) = 0;
};

}  // namespace engine
