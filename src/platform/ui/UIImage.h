#pragma once
// A picture in a UI rectangle: a sprite (or a plain rectangle of `color` without one), tinted by
// `color`. A filled image shows only the left `fillAmount` part of itself (0..1), cut horizontally;
// the sprite region is cut the same way, so the picture is revealed, not squeezed.
// Needs a RectTransform on the same object to be placed; without one it is not drawn.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Texture.h"

namespace engine {

class UIImage final : public Component {
  ENGINE_COMPONENT(UIImage)
 public:
  SpritePtr sprite;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool filled = false;       // cut horizontally from the left by fillAmount
  float fillAmount = 1.0f;   // 0..1
  bool preserveAspect = false;
  bool raycastTarget = false;  // when true, a press on the image is kept from the play area

  // fillAmount clamped to 0..1 (NaN reads 0); 1 for images that are not filled.
  float VisibleFraction() const;
};

}  // namespace engine
