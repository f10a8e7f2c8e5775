#pragma once
// Pointer and screen state as the game sees it. A backend (SDL mouse and touch, or a test/bot) feeds it;
// the runtime keeps one per run. Positions are in pixels, origin at the bottom left, y up.
#include "platform/core/MathUtil.h"

namespace engine {

struct ScreenInfo {
  int width = 720;
  int height = 1280;
  float dpiScale = 1.0f;
};

struct PointerState {
  glm::vec2 position{0};
  glm::vec2 delta{0};          // movement since the previous frame
  bool held = false;           // a button or finger is down
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
};

class InputState {
 public:
  const PointerState& Pointer() const { return pointer_; }
  // The game's one "back": Escape on a desktop, the phone's back key or gesture in the browser. Backends
  // call PressBack; the game reads BackPressed in the same frame.
  bool BackPressed() const { return back_; }

  // Feeding, from a backend or a test. BeginFrame clears the per-frame edges.
  void BeginFrame() {
    pointer_.pressedThisFrame = false;
    pointer_.releasedThisFrame = false;
    pointer_.delta = glm::vec2(0);
    back_ = false;
  }
  void PressBack() { back_ = true; }
  void PointerDown(const glm::vec2& p) {
    Move(p);
    pointer_.held = true;
    pointer_.pressedThisFrame = true;
  }
  void PointerMove(const glm::vec2& p) { Move(p); }
  void PointerUp(const glm::vec2& p) {
    Move(p);
    pointer_.held = false;
    pointer_.releasedThisFrame = true;
  }

 private:
  void Move(const glm::vec2& p) {
    pointer_.delta += p - pointer_.position;
    pointer_.position = p;
  }
  PointerState pointer_;
  bool back_ = false;
};

}  // namespace engine
