#include "platform/ui/UILayout.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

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

void LayoutChildren(const SceneObject& parent, const UIRect& parentRect, int depth,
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
    e.localToScreen = childTransform->LocalToWorld();
    e.screen = rect->ScreenQuad();
    e.pixelsPerUnit = glm::length(glm::vec2(e.localToScreen[0]));
    e.depth = depth;
    out.push_back(e);
    LayoutChildren(child, e.localRect, depth + 1, out);
  }
}

}  // namespace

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
  const float s = canvas.ScaleFactor(screen);
  const glm::vec2 size = canvas.CanvasSize(screen);

  // World coordinates below the canvas are screen pixels.
  Transform& t = canvas.GetTransform();
  const glm::vec3 center(std::max(0, screen.width) * 0.5f, std::max(0, screen.height) * 0.5f, 0.0f);
  if (t.Position() != center) t.SetPosition(center);
  if (t.Rotation() != glm::quat(1, 0, 0, 0)) t.SetRotation(glm::quat(1, 0, 0, 0));
  if (t.LocalScale() != glm::vec3(s, s, 1.0f)) t.SetLocalScale({s, s, 1.0f});

  const UIRect root{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
  LayoutChildren(canvas.Owner(), root, 0, out);
  return out;
}

std::vector<UIElementLayout> LayoutAllCanvases(const ScreenInfo& screen) {
  std::vector<UIElementLayout> all;
  for (Canvas* c : Canvas::ActiveCanvases()) {
    auto one = LayoutCanvas(*c, screen);
    all.insert(all.end(), one.begin(), one.end());
  }
  return all;
}

}  // namespace engine
