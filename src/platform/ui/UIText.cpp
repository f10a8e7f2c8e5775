#include "platform/ui/UIText.h"

#include "platform/core/FloatToInt.h"

#include <algorithm>
#include <cmath>

namespace engine {

int UIText::PixelFontSize(float pixelsPerUnit) const {
  constexpr float kMaxPixels = 1024.0f;  // beyond any screen; keeps glyph atlases bounded
  const float px = fontSize * pixelsPerUnit;
  if (!(px >= 1.0f)) return 1;  // zero, negative, NaN
  return FloatToInt32(std::round(std::min(px, kMaxPixels)));
}

}  // namespace engine
