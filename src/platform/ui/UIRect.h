#pragma once
// An axis-aligned rectangle: x, y is the lower-left corner, y up. Used both for rectangles in a
// canvas's own units and for screen rectangles in pixels (origin bottom-left, like engine::InputState).
#include "platform/core/MathUtil.h"

namespace engine {

struct UIRect {
  float x = 0, y = 0, w = 0, h = 0;

  glm::vec2 Min() const { return {x, y}; }
  glm::vec2 Max() const { return {x + w, y + h}; }
  glm::vec2 Size() const { return {w, h}; }
  glm::vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  // Edges included on the low side, excluded on the high side, so neighbouring rectangles never share a point.
  bool Contains(const glm::vec2& p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  bool operator==(const UIRect&) const = default;
};

// A rectangle after its transform: the four corners in pixels (lower-left, upper-left, upper-right,
// lower-right as seen before any rotation). Exact under rotation and scale; Bounds() is the box around it.
struct UIQuad {
  glm::vec2 corners[4]{};

  UIRect Bounds() const;
  // Inside the (convex) quad; a quad flattened to nothing contains no point.
  bool Contains(const glm::vec2& p) const;
};

}  // namespace engine
