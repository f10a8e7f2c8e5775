/*
 * Passes vibration requests to the platform service and holds the settings check for slab breaks.
 */
#include "bus/My_Vibration.h"

#include "save/Setting_.h"
#include "platform/core/CallLogged.h"
#include "platform/services/Services.h"
#include "platform/services/VibrationService.h"

void My_Vibration::Vibrate_It(int64_t strength) {
  auto* vibration = engine::CurrentService<engine::VibrationService>("vibration service");
  // Without a service the request is dropped and the caller is not told.
  if (vibration == nullptr) return;
  engine::CallLogged("vibration", [&] { vibration->Vibrate(strength); });
}

void VibrateOnSlabBreak(const Setting_& setting) {
  if (setting.Heptic) My_Vibration::Vibrate_It(kSlabBreakVibrationMs);
}
