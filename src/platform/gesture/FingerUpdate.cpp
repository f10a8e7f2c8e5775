#include "platform/gesture/FingerUpdate.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/gesture/ManualRotation.h"

#include <cmath>

namespace engine {

void FingerUpdate::OnUpdate() {
  Runtime& rt = Runtime::Current();
  const PointerState& pointer = rt.Input().Pointer();
  if (!pointer.held && !pointer.releasedThisFrame) return;
  if (pointer.pressedThisFrame) ignoring_ = pressTaken && pressTaken();
  if (ignoring_) {
    if (!pointer.held) ignoring_ = false;
    return;
  }

  // A finger coming down grabs without moving: the pointer may have jumped there from far away.
  const float dpi = rt.Screen().dpiScale;
  const glm::vec2 delta =
      pointer.pressedThisFrame ? glm::vec2(0) : pointer.delta / (dpi > 0 && std::isfinite(dpi) ? dpi : 1.0f);

  // The frame a finger lifts without moving adds nothing: the spin it leaves comes from its last moves.
  if (!pointer.held && !pointer.pressedThisFrame && delta == glm::vec2(0)) return;

  ManualRotation* target = receiver.RawId() ? receiver.Get() : GetComponent<ManualRotation>();
  if (target) target->Rotate(delta);
  OnDrag.Raise(delta);
}

}  // namespace engine
