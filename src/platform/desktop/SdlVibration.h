#pragma once
// Desktop vibration: a rumble on the first attached SDL haptic device that can rumble, found when the
// service is made. Without one, each vibration is a single debug log line and nothing else.
#include "platform/services/VibrationService.h"

struct _SDL_Haptic;

namespace engine {

class SdlVibration final : public VibrationService {
 public:
  SdlVibration();
  ~SdlVibration() override;
  SdlVibration(const SdlVibration&) = delete;
  SdlVibration& operator=(const SdlVibration&) = delete;

  void Vibrate(int64_t milliseconds) override;
  bool HasRumble() const { return haptic_ != nullptr; }

 private:
  _SDL_Haptic* haptic_ = nullptr;
  bool subsystemStarted_ = false;
  bool playFailureLogged_ = false;
};

}  // namespace engine
