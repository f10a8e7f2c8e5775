#include "platform/ui/UIHitTest.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIText.h"

namespace engine {
namespace {

// The button a graphic belongs to: the nearest enabled one on it or above it, within its canvas.
UIButton* OwningButton(const UIElementLayout& e) {
  if (e.button) return e.button;
  for (SceneObject* o = e.object->Parent(); o; o = o->Parent()) {
    if (auto* b = o->GetComponent<UIButton>(); b && b->Enabled()) return b;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

}  // namespace

UIHit HitTestUI(const std::vector<UIElementLayout>& layout, const glm::vec2& screenPoint) {
  for (auto it = layout.rbegin(); it != layout.rend(); ++it) {  // topmost first
    const UIElementLayout& e = *it;
    const bool acceptingButton = e.button && e.button->AcceptsPointer();
    // A button that is not interactable still shows as a button: its image keeps presses off the play area.
    const bool blockingGraphic = (e.image && (e.image->raycastTarget || e.button)) || (e.text && e.text->raycastTarget);
    if (!acceptingButton && !blockingGraphic) continue;
    if (!e.screen.Contains(screenPoint)) continue;
    if (acceptingButton) return {e.button, true};
    UIButton* owner = OwningButton(e);
    return {owner && owner->AcceptsPointer() ? owner : nullptr, true};
  }
  return {};
}

UIHit HitTestUI(const glm::vec2& screenPoint) {
  Runtime* rt = Runtime::TryCurrent();
  if (!rt) return {};
  return HitTestUI(LayoutAllCanvases(rt->Screen()), screenPoint);
}

bool IsPointerOverUI() {
  Runtime* rt = Runtime::TryCurrent();
  return rt && HitTestUI(rt->Input().Pointer().position).blocked;
}

}  // namespace engine
