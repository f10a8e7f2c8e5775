#pragma once
// Slides a list of UI elements from their start to their end anchored positions, one after another.
// Configured in the scene; UI controls may call AssignPosition and CloseEverything.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/tween/Ease.h"

#include <vector>

namespace engine {
class RectTransform;
}

class AssignMultiplePosition : public engine::Component {
  ENGINE_COMPONENT(AssignMultiplePosition)
 public:
  std::vector<engine::Ref<engine::RectTransform>> ObjToPosition;  // slid in this order
  std::vector<glm::vec3> PositionsStart;  // per element; x and y are the anchored position
  std::vector<glm::vec3> PositionsEnd;    // per element; x and y are the anchored position
  float speed = 0.0f;                     // seconds per slide
  bool AnimateWhenEnabled = false;
  float DelayFactor = 0.0f;   // each element starts this much later than the one before
  float initialDelay = 0.0f;  // delay of the first element
  engine::Ease SpeedType = engine::Ease::Linear;

  void OnEnable() override;
  void OnDisable() override;

  // Snaps every element to its start and slides it to its end.
  void AssignPosition();
  // Slides every element from where it stands back to its start.
  void CloseEverything();

 private:
  // Shared by both slides; `snapToStart` first puts the element on its start position.
  void Slide(bool snapToStart, const std::vector<glm::vec3>& to, const char* operation);
};
