#include "platform/ui/PlayArea.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/ActiveRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace engine {
namespace {
ActiveRegistry<PlayArea>& Registry() {
  static ActiveRegistry<PlayArea> registry;
  return registry;
}
}  // namespace

bool PlayArea::Covers(const glm::vec2& screenPoint) const {
  const auto* rect = GetComponent<RectTransform>();
  if (!rect || !Owner().GetComponentInParent<Canvas>()) return true;  // not placed on a canvas: everywhere
  return rect->ScreenQuad().Contains(screenPoint);
}

std::vector<PlayArea*> PlayArea::ActiveAreas() { return Registry().Live(); }

void PlayArea::OnEnable() { Registry().Add(this); }
void PlayArea::OnDisable() { Registry().Remove(this); }

}  // namespace engine
