#pragma once
// Moves a HUD element to a second place when the level starts (the drop, or the first level's own start),
// out of the band where the falling balls bounce at the top of the screen.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace engine {
class RectTransform;
}

class PlacementOnPlay : public engine::Component {
  ENGINE_COMPONENT(PlacementOnPlay)
 public:
  engine::Ref<engine::RectTransform> target;
  glm::vec2 anchor{0.5f, 1.0f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};  // 0: keeps its size

  void OnEnable() override;
  void OnDisable() override;
  void Place();
};
