#pragma once
// What the UI has under a screen point. The topmost element that takes pointers decides: an
// interactable button (or a graphic inside one) takes the press; a graphic with raycastTarget, or the image
// of a button that is not interactable, blocks it; anything else lets it through to the play area. Pure
// over the current layout.
#include "platform/core/Input.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {

class UIButton;
struct UIElementLayout;

struct UIHit {
  UIButton* button = nullptr;  // the button that takes the press, if any
  bool blocked = false;        // the UI keeps the press from the play area (true whenever button is set)
};

// `layout` in draw order (bottom first), as LayoutAllCanvases gives it.
UIHit HitTestUI(const std::vector<UIElementLayout>& layout, const glm::vec2& screenPoint);
// Lays out the current runtime's canvases and tests the point.
UIHit HitTestUI(const glm::vec2& screenPoint);

// The current pointer position is over UI that would keep a press from the play area.
bool IsPointerOverUI();

}  // namespace engine
