#include "view/CameraController.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

#include <algorithm>

void CameraController::SetTarget(engine::SceneObject* t) {
  target = t;
  offset.x = 0.0f;
  reportedNoTarget_ = false;
}

glm::vec3 CameraController::Goal() const {
  engine::SceneObject* followed = target.Get();
  return followed ? followed->GetTransform().Position() + offset : GetTransform().Position();
}

void CameraController::OnUpdate() {
  if (!allow) return;
  // A frame in which no game time passes (the play held under a panel) is no step of the glide.
  if (engine::Runtime::Current().Time().deltaTime <= 0.0f) return;
  if (!target) {
    if (!reportedNoTarget_) LOG_WARN("camera follow is on but has no target; the camera stays put");
    reportedNoTarget_ = true;
    return;
  }
  engine::Transform& self = GetTransform();
  const glm::vec3 current = self.Position();
  const float s = std::clamp(smoothSpeed, 0.0f, 1.0f);
  self.SetPosition(current + (Goal() - current) * s);
}
