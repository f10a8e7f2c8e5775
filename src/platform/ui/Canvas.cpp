#include "platform/ui/Canvas.h"

#include "platform/ui/ActiveRegistry.h"
#include "platform/ui/UILayout.h"

#include <algorithm>

namespace engine {
namespace {
ActiveRegistry<Canvas>& Registry() {
  static ActiveRegistry<Canvas> registry;
  return registry;
}
uint64_t g_enableCounter = 0;
}  // namespace

float Canvas::ScaleFactor(const ScreenInfo& screen) const {
  return CanvasScaleFactor({float(screen.width), float(screen.height)}, referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::CanvasSize(const ScreenInfo& screen) const {
  const float s = ScaleFactor(screen);
  return {std::max(0, screen.width) / s, std::max(0, screen.height) / s};
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
  auto list = Registry().Live();
  std::stable_sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->enableOrder_ < b->enableOrder_;
  });
  return list;
}

void Canvas::OnEnable() {
  enableOrder_ = ++g_enableCounter;
  Registry().Add(this);
}

void Canvas::OnDisable() { Registry().Remove(this); }

}  // namespace engine
