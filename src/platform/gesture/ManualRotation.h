#pragma once
// Turns its object by drag amounts it is given (usually by a FingerUpdate on the same object):
// `horizontalAxis` turns by delta.x * `multiplier` degrees, `verticalAxis` by delta.y * `multiplier`.
// After the finger lets go, the last turning speed carries on and dies away at the rate `damping`.
//
// Starts disabled: the game enables it when the object may be turned, and destroys it (with its
// FingerUpdate) when the turning ends. While disabled it ignores deltas and any leftover spin stops.
//
// With the defaults (turn about the object's own -y axis, 0.25 degrees per point) the side of a tower
// that faces a camera looking along +z follows a horizontal drag.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Transform.h"
#include "platform/core/NotCopied.h"

#include <cstdint>

namespace engine {

class ManualRotation final : public Component {
  ENGINE_COMPONENT(ManualRotation)
 public:
  ManualRotation() { SetEnabled(false); }

  glm::vec3 horizontalAxis{0, -1, 0};  // turned by delta.x; zero: horizontal drags do nothing
  glm::vec3 verticalAxis{0, 0, 0};     // turned by delta.y; zero: vertical drags do nothing
  Space space = Space::Self;           // axes in the object's own frame, or in world space
  float multiplier = 0.25f;            // degrees per point of drag
  float damping = 5.0f;                // 1/s; how fast the spin after release dies away; <= 0: no spin

  // Turns by one frame's drag. Called every frame while the finger is down (a zero delta means the
  // finger holds still, which stops the spin).
  void Rotate(const glm::vec2& delta);
  // Ends any leftover spin at once.
  void StopSpin() { *velocity_ = glm::vec2(0); }
  // Drag speed, points per second, that keeps turning the object after release.
  glm::vec2 SpinVelocity() const { return *velocity_; }

  void OnLateUpdate() override;
  void OnDisable() override { StopSpin(); }

 private:
  void Turn(const glm::vec2& delta);

  NotCopied<glm::vec2> velocity_;
  NotCopied<int64_t> drivenFrame_{-1};  // frame of the last Rotate call
};

}  // namespace engine
