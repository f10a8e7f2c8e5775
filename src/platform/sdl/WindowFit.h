#pragma once
// Sizing the window for the display it opens on, and pacing frames: pure rules, kept apart from SDL so
// they can be checked without a window.
#include "platform/core/MathUtil.h"

#include <cstdint>

namespace engine {

// The window size (window units) to open: `wanted`, shrunk with its aspect kept so that it fits the
// display's usable area (`usable`, without task bars) with room left for the title bar. Never grows the
// window; an unknown display (non-positive size) leaves `wanted` as it is.
glm::ivec2 FitWindowToDisplay(glm::ivec2 wanted, glm::ivec2 usable);

// How long the frame limiter sleeps (whole milliseconds, rounded up so frames never come faster than the
// target; the loop sleeps instead of spinning) when
// `elapsedSeconds` of the frame have passed and the target is `targetFps` frames a second (<= 0: none).
// Vsync that already paces at least as slowly as the target (refresh rate `refreshHz` <= 1.05 x target)
// leaves nothing to wait for; an unknown refresh rate (0) counts as 60.
uint32_t FrameSleepMilliseconds(double elapsedSeconds, int targetFps, bool vsync, int refreshHz);

}  // namespace engine
