#include "platform/desktop/SdlVibration.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace engine {
namespace {

constexpr float kRumbleStrength = 0.6f;
// SDL takes the length as 32 bits and reads its largest value as "forever": stay below it.
constexpr int64_t kLongestRumbleMs = static_cast<int64_t>(SDL_HAPTIC_INFINITY) - 1;

SDL_Haptic* OpenFirstRumble() {
  const int count = SDL_NumHaptics();
  for (int i = 0; i < count; ++i) {
    SDL_Haptic* haptic = SDL_HapticOpen(i);
    if (haptic == nullptr) {
      LOG_WARN("cannot open haptic device {}: {}", i, SDL_GetError());
      continue;
    }
    if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
      const char* name = SDL_HapticName(i);
      LOG_INFO("vibration through haptic device '{}'", name ? name : "?");
      return haptic;
    }
    SDL_HapticClose(haptic);
  }
  return nullptr;
}

}  // namespace

SdlVibration::SdlVibration() {
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    LOG_WARN("haptics unavailable: {}", SDL_GetError());
    return;
  }
  subsystemStarted_ = true;
  haptic_ = OpenFirstRumble();
  if (haptic_ == nullptr) LOG_DEBUG("no haptic device that can rumble; vibrations are logged only");
}

SdlVibration::~SdlVibration() {
  // If the window backend already shut SDL down, the device went with it.
  if (!subsystemStarted_ || SDL_WasInit(SDL_INIT_HAPTIC) == 0) return;
  if (haptic_ != nullptr) SDL_HapticClose(haptic_);
  SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlVibration::Vibrate(int64_t milliseconds) {
  if (milliseconds <= 0) {
    LOG_DEBUG("vibrate {} ms ignored", milliseconds);
    return;
  }
  if (haptic_ == nullptr) {
    LOG_DEBUG("vibrate {} ms (no haptic device)", milliseconds);
    return;
  }
  const auto length = static_cast<Uint32>(std::min(milliseconds, kLongestRumbleMs));
  if (SDL_HapticRumblePlay(haptic_, kRumbleStrength, length) != 0) {
    // A device that stopped answering would otherwise fill the log on every slab.
    if (!playFailureLogged_) LOG_WARN("haptic rumble failed: {}", SDL_GetError());
    else LOG_DEBUG("vibrate {} ms failed: {}", milliseconds, SDL_GetError());
    playFailureLogged_ = true;
  }
}

}  // namespace engine
