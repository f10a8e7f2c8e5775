#include "platform/gesture/ManualRotation.h"

#include "platform/core/Runtime.h"

#include <cmath>

namespace engine {

namespace {
// Below this speed (points per second) the spin counts as over.
constexpr float kRestSpeed = 0.5f;

bool Finite(const glm::vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void ManualRotation::Rotate(const glm::vec2& delta) {
  if (!IsActiveAndEnabled() || !Finite(delta)) return;
  const FrameTime& time = Runtime::Current().Time();
  Turn(delta);
  *velocity_ = time.deltaTime > 0 ? delta / time.deltaTime : glm::vec2(0);
  *drivenFrame_ = time.frameCount;
}

void ManualRotation::OnLateUpdate() {
  const FrameTime& time = Runtime::Current().Time();
  if (*drivenFrame_ == time.frameCount) return;  // the finger moved it this frame
  glm::vec2& v = *velocity_;
  if (v == glm::vec2(0)) return;
  if (!(damping > 0) || !Finite(v)) {
    v = glm::vec2(0);
    return;
  }
  const float dt = time.deltaTime;
  // The speed decays continuously as v(t) = v0 * exp(-damping * t); turn by its integral over this frame.
  const float decay = std::exp(-damping * dt);
  Turn(v * ((1.0f - decay) / damping));
  v *= decay;
  if (glm::length(v) < kRestSpeed) v = glm::vec2(0);
}

void ManualRotation::Turn(const glm::vec2& delta) {
  Transform& t = GetTransform();
  if (delta.x != 0) t.Rotate(horizontalAxis, delta.x * multiplier, space);
  if (delta.y != 0) t.Rotate(verticalAxis, delta.y * multiplier, space);
}

}  // namespace engine
