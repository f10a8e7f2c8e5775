#pragma once
// A text label: plain data; the renderer rasterises it (the game's display font) inside the element's
// rectangle, turned and scaled with the element.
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
  // Contrast over the scene: a rim round the glyphs, outlineWidth times the font size thick (0: none),
  // in outlineColor; an outlineColor with alpha 0 picks one by itself (dark round light text, light
  // round dark text). dropShadow adds a soft dark copy of the rim a little below it.
  float outlineWidth = 0.09f;
  glm::vec4 outlineColor{0.0f};
  bool dropShadow = true;

  // Font size in screen pixels for the given pixels-per-unit (see UIElementLayout), at least 1;
  // nonsense sizes (zero, negative, NaN, huge) are clamped so a renderer never asks for them.
  int PixelFontSize(float pixelsPerUnit) const;
  // The rim's colour: outlineColor, or when its alpha is 0 a deep navy round light text and white round
  // dark text.
  glm::vec4 EffectiveOutlineColor() const;
};

}  // namespace engine
