#pragma once
// One pointer change, in pixels (origin bottom-left, y up), from the mouse or a finger alike.
#include "platform/core/MathUtil.h"

namespace engine {

enum class PointerEventType { Down, Move, Up };

struct PointerEvent {
  PointerEventType type = PointerEventType::Move;
  glm::vec2 position{0};
};

}  // namespace engine
