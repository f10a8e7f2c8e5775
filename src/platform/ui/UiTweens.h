#pragma once
// Tweens of UI values.
#include "platform/core/MathUtil.h"
#include "platform/tween/Tween.h"

namespace engine {

class RectTransform;
class UIImage;

namespace tween {

// The element's anchored position. Tied to the element's Transform, so pausing "the tweens of the
// element's transform" pauses this slide too.
Tween AnchorPos(RectTransform& rect, const glm::vec2& end, float duration);
// The image's horizontal fill amount, tied to the image.
Tween FillAmount(UIImage& image, float end, float duration);

}  // namespace tween
}  // namespace engine
