#pragma once
// The game's entry point to the device vibration service. Vibrate_It does not look at the settings:
// the haptics switch is checked by the caller, through VibrateOnSlabBreak for the one event that
// vibrates.
#include <cstdint>

struct Setting_;

class My_Vibration {
 public:
  My_Vibration() = delete;

  // Vibrates for `strength` milliseconds, handed to the service unchanged.
  static void Vibrate_It(int64_t strength);
};

// A breaking slab's 7 ms buzz, right after its break sound, when the player's Heptic switch is on
// (whatever the Sound switch says).
inline constexpr int64_t kSlabBreakVibrationMs = 7;
void VibrateOnSlabBreak(const Setting_& setting);
