#include "view/FPSCounter.h"

#include "platform/core/FloatToInt.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UIText.h"

#include <cstdio>
#include <limits>

void FPSCounter::OnUpdate() {
  const float dt = engine::Runtime::Current().Time().smoothDeltaTime;
  timer = timer > 0.0f ? timer - dt : refresh;
  if (timer <= 0.0f) {
    // A zero frame time means an infinite rate, which the fixed conversion shows as the int32 minimum.
    const float rate = dt != 0.0f ? 1.0f / dt : std::numeric_limits<float>::infinity();
    avgFramerate = static_cast<float>(engine::FloatToInt32(rate));
  }
  if (auto* label = m_Text.Get()) label->text = FormatFramerate(display, avgFramerate);
}

std::string FPSCounter::FormatFramerate(const std::string& display, float framerate) {
  char number[64];
  std::snprintf(number, sizeof number, "%.0f", static_cast<double>(framerate));
  static constexpr std::string_view kSlot = "{0}";
  std::string out;
  std::size_t from = 0;
  for (std::size_t at; (at = display.find(kSlot, from)) != std::string::npos; from = at + kSlot.size())
    out.append(display, from, at - from).append(number);
  out.append(display, from, std::string::npos);
  return out;
}
