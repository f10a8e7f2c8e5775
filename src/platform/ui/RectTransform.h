#pragma once
// Placement of a UI element inside its parent's rectangle: anchors (fractions of the parent's
// rectangle), a pivot (fraction of its own rectangle), an anchored position (pivot offset from the
// anchor reference point, canvas units) and a size delta (size beyond the anchors' span).
//
// The element's Transform is kept in step: its local position (x, y) is the pivot's position relative
// to the parent's pivot (canvas units), so tweens of the plain position work too; on an overlay canvas
// world coordinates are screen pixels, on a camera-space canvas they are the 3D world (Canvas.h).
// Whichever was written last wins: SetAnchoredPosition moves the transform at once, and a transform moved
// by someone else (a tween, a reparent keeping the world position) updates the anchored position.
// Rotation and scale come from the Transform. The layout pass (UILayout.h) refreshes everything once per
// frame; the parent's size used between passes is the one the last pass saw.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/UIRect.h"

namespace engine {

class RectTransform final : public Component {
  ENGINE_COMPONENT(RectTransform)
 public:
  // Read at every layout pass; change them freely.
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  glm::vec2 AnchoredPosition() const;
  void SetAnchoredPosition(const glm::vec2& position);

  // Own rectangle in canvas units around the pivot (its local space), from the last known parent size.
  UIRect LocalRect() const;
  glm::vec2 Size() const { return LocalRect().Size(); }
  // Corners in screen pixels through the local poses up to the canvas (rotation and scale included),
  // for the current runtime's screen.
  UIQuad ScreenQuad() const;
  UIRect ScreenRect() const { return ScreenQuad().Bounds(); }

  // Used by the layout pass: the parent's rectangle in the parent's local space.
  void ApplyParentRect(const UIRect& parentRect);

 private:
  glm::vec2 ReferencePoint() const;  // anchor reference point relative to the parent's pivot
  void WriteTransform();

  glm::vec2 anchoredPosition_{0.0f};
  UIRect parentRect_{-50.0f, -50.0f, 100.0f, 100.0f};
  glm::vec2 lastWritten_{0.0f};  // the local (x, y) this component last put on the transform
};

}  // namespace engine
