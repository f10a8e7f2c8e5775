#include "platform/ui/LandscapePlacement.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

LandscapePlacement::Placement LandscapePlacement::Read(const RectTransform& rect) {
  return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.AnchoredPosition(), rect.sizeDelta};
}

void LandscapePlacement::Write(RectTransform& rect, const Placement& p) {
  rect.anchorMin = p.anchorMin;
  rect.anchorMax = p.anchorMax;
  rect.pivot = p.pivot;
  rect.sizeDelta = p.sizeDelta;
  rect.SetAnchoredPosition(p.anchoredPosition);
}

void LandscapePlacement::Apply(int screenWidth, int screenHeight) {
  RectTransform* rect = Owner().GetComponent<RectTransform>();
  const bool wide = screenWidth > screenHeight;
  if (!rect || wide == *landscape_) return;
  if (wide) {
    portrait_ = Read(*rect);
    Write(*rect, {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta});
  } else {
    Write(*rect, *portrait_);
  }
  landscape_ = wide;
}

void LandscapePlacement::OnLateUpdate() {
  const ScreenInfo& screen = Runtime::Current().Screen();
  Apply(screen.width, screen.height);
}

void LandscapePlacement::OnDisable() { Apply(1, 2); }  // portrait again

}  // namespace engine
