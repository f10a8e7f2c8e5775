#pragma once
// Small builders for UI trees in tests.
#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace uitest {

inline engine::SceneObject* MakeCanvas(engine::Runtime& rt, glm::vec2 reference = {720, 1280}, float match = 0) {
  engine::SceneObject* o = rt.CreateObject("Canvas");
  auto* c = o->AddComponent<engine::Canvas>();
  c->referenceResolution = reference;
  c->matchWidthOrHeight = match;
  return o;
}

inline engine::RectTransform* MakeRect(engine::Runtime& rt, engine::SceneObject* parent, glm::vec2 anchorMin,
                                       glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 position, glm::vec2 size,
                                       const char* name = "Rect") {
  engine::SceneObject* o = rt.CreateObject(name, parent);
  auto* r = o->AddComponent<engine::RectTransform>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->sizeDelta = size;
  r->SetAnchoredPosition(position);
  return r;
}

}  // namespace uitest
