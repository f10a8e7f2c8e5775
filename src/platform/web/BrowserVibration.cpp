#include "platform/web/BrowserVibration.h"

#include "platform/core/Log.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace {

EM_JS(int, mt_can_vibrate, (), { return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function'; });
// The browser may refuse (no user gesture yet, vibration switched off): that is no error for the game.
EM_JS(int, mt_vibrate, (double ms), {
  try { return navigator.vibrate(ms) ? 1 : 0; } catch (e) { return 0; }
});

// Browsers cap a single pattern at about ten seconds; longer asks are cut there rather than refused.
constexpr int64_t kLongestVibrationMs = 10000;

}  // namespace

namespace engine {

BrowserVibration::BrowserVibration() : available_(mt_can_vibrate() != 0) {
  if (!available_) LOG_DEBUG("this browser cannot vibrate; vibrations are logged only");
}

void BrowserVibration::Vibrate(int64_t milliseconds) {
  if (milliseconds <= 0) {
    LOG_DEBUG("vibrate {} ms ignored", milliseconds);
    return;
  }
  if (!available_) {
    LOG_DEBUG("vibrate {} ms (the browser cannot vibrate)", milliseconds);
    return;
  }
  if (mt_vibrate(double(std::min(milliseconds, kLongestVibrationMs))) == 0)
    LOG_DEBUG("vibrate {} ms refused by the browser", milliseconds);
}

}  // namespace engine
