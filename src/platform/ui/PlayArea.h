#pragma once
// The game's play field as a pointer receiver: pointer presses that no UI takes arrive here.
// Scene code subscribes component operations to the events (events copy as empty).
// With a RectTransform under a canvas, only presses inside its rectangle count; without one, the
// whole screen. The release goes to the play areas that got the press, wherever it happens.
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/MathUtil.h"

#include <vector>

namespace engine {

class PlayArea final : public Component {
  ENGINE_COMPONENT(PlayArea)
 public:
  Event<void()> OnPointerDown;
  Event<void()> OnPointerUp;

  // Whether a press at this screen point (pixels) is inside the area.
  bool Covers(const glm::vec2& screenPoint) const;

  static std::vector<PlayArea*> ActiveAreas();  // of the current runtime, in enable order

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
