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

glm::vec4 UIText::EffectiveOutlineColor() const {
  if (outlineColor.w > 0.0f) return outlineColor;
  const float luminance = 0.2126f * color.x + 0.7152f * color.y + 0.0722f * color.z;
  return luminance >= 0.5f ? glm::vec4(0.06f, 0.08f, 0.2f, 0.9f) : glm::vec4(1.0f, 1.0f, 1.0f, 0.9f);
}

}  // namespace engine
