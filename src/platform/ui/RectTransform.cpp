#include "platform/ui/RectTransform.h"

#include "platform/core/Runtime.h"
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
  Runtime* rt = Runtime::TryCurrent();
  const ScreenInfo screen = rt ? rt->Screen() : ScreenInfo{};
  glm::mat4 toScreen;
  // Not below a canvas: nothing maps it to the screen but its world pose.
  if (!ElementToScreen(GetTransform(), screen, toScreen)) toScreen = GetTransform().LocalToWorld();
  return QuadOf(LocalRect(), toScreen);
}

}  // namespace engine
