#include "platform/ui/RectTransform.h"

#include "platform/core/Transform.h"
#include "platform/ui/UILayout.h"

namespace engine {

glm::vec2 RectTransform::ReferencePoint() const {
  const glm::vec2 lo = parentRect_.Min() + anchorMin * parentRect_.Size();
  const glm::vec2 hi = parentRect_.Min() + anchorMax * parentRect_.Size();
  return lo + (hi - lo) * pivot;
}

glm::vec2 RectTransform::AnchoredPosition() const {
  const glm::vec2 local(GetTransform().LocalPosition());
  if (local != lastWritten_) return local - ReferencePoint();  // moved through the transform since
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(const glm::vec2& position) {
  anchoredPosition_ = position;
  WriteTransform();
}

void RectTransform::WriteTransform() {
  Transform& t = GetTransform();
  const glm::vec3 current = t.LocalPosition();
  const glm::vec2 target = ReferencePoint() + anchoredPosition_;
  if (glm::vec2(current) != target) t.SetLocalPosition({target.x, target.y, current.z});
  lastWritten_ = target;
}

void RectTransform::ApplyParentRect(const UIRect& parentRect) {
  // The transform's local position is relative to the current parent, so a position written there by
  // someone else is read against the new parent rectangle.
  const glm::vec2 local(GetTransform().LocalPosition());
  parentRect_ = parentRect;
  if (local != lastWritten_) anchoredPosition_ = local - ReferencePoint();
  WriteTransform();
}

UIRect RectTransform::LocalRect() const {
  return PlaceRect(parentRect_, anchorMin, anchorMax, pivot, anchoredPosition_, sizeDelta).localRect;
}

UIQuad RectTransform::ScreenQuad() const {
  const UIRect r = LocalRect();
  const glm::mat4& m = GetTransform().LocalToWorld();
  const glm::vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
  UIQuad q;
  for (int i = 0; i < 4; ++i) q.corners[i] = glm::vec2(m * glm::vec4(local[i], 0.0f, 1.0f));
  return q;
}

}  // namespace engine
