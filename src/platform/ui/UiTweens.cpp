#include "platform/ui/UiTweens.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

namespace engine::tween {

Tween AnchorPos(RectTransform& rect, const glm::vec2& end, float duration) {
  return To(
      rect.GetTransform(),
      [](Transform& t) {
        auto* r = t.Owner().GetComponent<RectTransform>();
        return r ? r->AnchoredPosition() : glm::vec2(t.LocalPosition());
      },
      [](Transform& t, const glm::vec2& p) {
        if (auto* r = t.Owner().GetComponent<RectTransform>()) r->SetAnchoredPosition(p);
      },
      end, duration);
}

Tween FillAmount(UIImage& image, float end, float duration) {
  return To(
      image, [](UIImage& i) { return i.fillAmount; }, [](UIImage& i, float f) { i.fillAmount = f; }, end, duration);
}

}  // namespace engine::tween
