#include "platform/sdl/WindowFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr double kTitleBarShare = 0.06;  // of the usable height, left for the window's decorations
}  // namespace

glm::ivec2 FitWindowToDisplay(glm::ivec2 wanted, glm::ivec2 usable) {
  wanted = glm::max(wanted, glm::ivec2(1));
  if (usable.x <= 0 || usable.y <= 0) return wanted;
  const double room = double(usable.y) * (1.0 - kTitleBarShare);
  const double scale = std::min({1.0, double(usable.x) / wanted.x, room / wanted.y});
  if (scale >= 1.0) return wanted;
  return glm::max(glm::ivec2(int(std::floor(wanted.x * scale)), int(std::floor(wanted.y * scale))), glm::ivec2(1));
}

uint32_t FrameSleepMilliseconds(double elapsedSeconds, int targetFps, bool vsync, int refreshHz) {
  if (targetFps <= 0 || !std::isfinite(elapsedSeconds)) return 0;
  if (vsync && double(refreshHz > 0 ? refreshHz : 60) <= 1.05 * targetFps) return 0;
  const double left = 1.0 / std::min(targetFps, 1000) - std::max(elapsedSeconds, 0.0);
  return left > 0 ? uint32_t(std::ceil(left * 1000.0)) : 0;
}

}  // namespace engine
