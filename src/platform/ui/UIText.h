#pragma once
// A text label: plain data; the renderer rasterises it (DejaVu Sans) inside the element's rectangle.
// Needs a RectTransform on the same object to be placed; without one it is not drawn.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

#include <string>

namespace engine {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class UIText final : public Component {
  ENGINE_COMPONENT(UIText)
 public:
  std::string text;                       // UTF-8
  float fontSize = 36.0f;                 // canvas units (pixels at the reference resolution)
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool wrap = false;                      // break lines at the rectangle's width (else one line, may overflow)
  bool raycastTarget = false;             // when true, a press on the label is kept from the play area

  // Font size in screen pixels for the given pixels-per-unit (see UIElementLayout), at least 1;
  // nonsense sizes (zero, negative, NaN, huge) are clamped so a renderer never asks for them.
  int PixelFontSize(float pixelsPerUnit) const;
};

}  // namespace engine
