#pragma once
// Grows a list of objects from a start to an end local scale, one after another.
// Configured in the scene; UI controls may call AssignScales.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/tween/Ease.h"

#include <vector>

namespace engine {
class Transform;
}

class AssignMultipleScaleOnStart : public engine::Component {
  ENGINE_COMPONENT(AssignMultipleScaleOnStart)
 public:
  glm::vec3 ScaleStart{0.0f, 0.0f, 0.0f};  // set at once before each tween
  glm::vec3 ScaleEnd{1.0f, 1.0f, 1.0f};
  std::vector<engine::Ref<engine::Transform>> ObjToScale;  // scaled in this order
  float speed = 0.0f;                                      // seconds per object
  bool AnimateWhenEnabled = false;
  float DelayFactor = 0.0f;   // each object starts this much later than the one before
  float initialDelay = 0.0f;  // delay of the first object
  engine::Ease SpeedType = engine::Ease::Linear;

  void OnEnable() override;
  void OnDisable() override;

  void AssignScales();
};
