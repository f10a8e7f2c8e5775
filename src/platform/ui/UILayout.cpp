#include "platform/ui/UILayout.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

bool Usable(float v) { return std::isfinite(v) && v > 0; }

template <class T>
T* EnabledComponent(const SceneObject& o) {
  T* c = o.GetComponent<T>();
  return c && c->Enabled() ? c : nullptr;
}

void LayoutChildren(const SceneObject& parent, const UIRect& parentRect, const glm::mat4& parentToScreen, int depth,
                    std::vector<UIElementLayout>& out) {
  for (Transform* childTransform : parent.GetTransform().Children()) {
    SceneObject& child = childTransform->Owner();
    if (!child.ActiveSelf() || child.IsPendingDestroy()) continue;
    if (EnabledComponent<Canvas>(child)) continue;  // a nested canvas draws itself
    auto* rect = child.GetComponent<RectTransform>();
    if (!rect) continue;  // not a UI element: neither it nor its children are laid out
    rect->ApplyParentRect(parentRect);

    UIElementLayout e;
    e.object = &child;
    e.rect = rect;
    e.image = EnabledComponent<UIImage>(child);
    e.text = EnabledComponent<UIText>(child);
    e.button = EnabledComponent<UIButton>(child);
    e.localRect = rect->LocalRect();
    e.localToScreen = parentToScreen * LocalMatrixOf(*childTransform);
    e.screen = QuadOf(e.localRect, e.localToScreen);
    e.pixelsPerUnit = glm::length(glm::vec2(e.localToScreen[0]));
    e.depth = depth;
    out.push_back(e);
    LayoutChildren(child, e.localRect, e.localToScreen, depth + 1, out);
  }
}

}  // namespace

glm::mat4 LocalMatrixOf(const Transform& t) {
  return glm::translate(glm::mat4(1), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
         glm::scale(glm::mat4(1), t.LocalScale());
}

UIQuad QuadOf(const UIRect& r, const glm::mat4& toScreen) {
  const glm::vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
  UIQuad q;
  for (int i = 0; i < 4; ++i) q.corners[i] = glm::vec2(toScreen * glm::vec4(local[i], 0.0f, 1.0f));
  return q;
}

bool ElementToScreen(const Transform& element, const ScreenInfo& screen, glm::mat4& toScreen) {
  // Multiplied from the canvas down, in the order the layout pass uses, so both give the same numbers.
  if (const Canvas* canvas = EnabledComponent<Canvas>(element.Owner())) {
    toScreen = canvas->CanvasToScreen(screen);
    return true;
  }
  const Transform* parent = element.Parent();
  if (!parent || !ElementToScreen(*parent, screen, toScreen)) return false;
  toScreen = toScreen * LocalMatrixOf(element);
  return true;
}

float CanvasScaleFactor(glm::vec2 screenSize, glm::vec2 referenceResolution, float matchWidthOrHeight) {
  if (!Usable(screenSize.x) || !Usable(screenSize.y) || !Usable(referenceResolution.x) ||
      !Usable(referenceResolution.y))
    return 1.0f;
  const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.0f;
  const float logW = std::log2(screenSize.x / referenceResolution.x);
  const float logH = std::log2(screenSize.y / referenceResolution.y);
  const float s = std::exp2(logW + (logH - logW) * match);
  return Usable(s) ? s : 1.0f;
}

float WideScreenMatch(glm::vec2 screenSize, glm::vec2 referenceResolution, float matchWidthOrHeight) {
  if (!Usable(screenSize.x) || !Usable(screenSize.y) || !Usable(referenceResolution.x) ||
      !Usable(referenceResolution.y) || !std::isfinite(matchWidthOrHeight))
    return matchWidthOrHeight;
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float reference = std::log(referenceResolution.x / referenceResolution.y);
  if (reference >= 0.0f) return match;  // a landscape reference: nothing wider to blend for
  const float t = std::clamp(std::log(screenSize.x / screenSize.y) / reference, 0.0f, 1.0f);  // 1 at the reference
  return match + (1.0f - match) * (1.0f - t);
}

RectPlacement PlaceRect(const UIRect& parentRect, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                        glm::vec2 anchoredPosition, glm::vec2 sizeDelta) {
  const glm::vec2 lo = parentRect.Min() + anchorMin * parentRect.Size();
  const glm::vec2 hi = parentRect.Min() + anchorMax * parentRect.Size();
  const glm::vec2 size = glm::max(hi - lo + sizeDelta, glm::vec2(0.0f));
  RectPlacement p;
  p.pivotPosition = lo + (hi - lo) * pivot + anchoredPosition;
  p.localRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return p;
}

std::vector<UIElementLayout> LayoutCanvas(Canvas& canvas, const ScreenInfo& screen) {
  std::vector<UIElementLayout> out;
  LayoutCanvas(canvas, screen, out);
  return out;
}

void LayoutCanvas(Canvas& canvas, const ScreenInfo& screen, std::vector<UIElementLayout>& out) {
  canvas.PlaceTransform(screen);
  const glm::vec2 size = canvas.CanvasSize(screen);
  const UIRect root{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  LayoutChildren(canvas.Owner(), root, canvas.CanvasToScreen(screen), 0, out);
}

std::vector<UIElementLayout> LayoutAllCanvases(const ScreenInfo& screen) {
  std::vector<UIElementLayout> all;
  LayoutAllCanvases(screen, all);
  return all;
}

void LayoutAllCanvases(const ScreenInfo& screen, std::vector<UIElementLayout>& out) {
  out.clear();
  for (Canvas* c : Canvas::ActiveCanvases()) LayoutCanvas(*c, screen, out);
}

}  // namespace engine
