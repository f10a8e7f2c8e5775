#pragma once
// Reads the pointer every frame and reports the finger's drag: while the finger is down, every frame's
// movement (in points: pixels / the screen's dpi scale) goes to `receiver` (or, when none is set, to the
// ManualRotation on the same object) and to the OnDrag event. The frame a finger comes down reports a
// zero movement (the pointer may jump there from far away): the finger grabs the object and any leftover
// spin stops. The frame it lifts reports only a movement made in that frame.
//
// Starts disabled: the game enables it when dragging should start to count.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"

#include <functional>

namespace engine {

class ManualRotation;

class FingerUpdate final : public Component {
  ENGINE_COMPONENT(FingerUpdate)
 public:
  FingerUpdate() { SetEnabled(false); }

  Ref<ManualRotation> receiver;  // unset: the ManualRotation on this object
  Event<void(glm::vec2)> OnDrag;
  // Asked when a finger comes down: true when something else took the press (a panel or a button over
  // the object); that finger's whole drag then turns nothing.
  std::function<bool()> pressTaken;

  void OnUpdate() override;

 private:
  bool ignoring_ = false;
};

}  // namespace engine
