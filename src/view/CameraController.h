#pragma once
// Keeps the camera at a fixed offset from the row being played. Every frame it covers a fixed fraction
// of the remaining way to its goal; the fraction is per frame, not per second, so the glide is quicker
// at higher frame rates. The rotation is left alone. While the play is held (no game time passes in a
// frame) the camera stays where it is.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace engine {
class SceneObject;
}

class CameraController : public engine::Component {
  ENGINE_COMPONENT(CameraController)
 public:
  engine::Ref<engine::SceneObject> target;  // the object followed
  float smoothSpeed = 0.05f;                // fraction of the remaining way per frame, clamped to [0, 1]
  bool allow = false;                       // the follow runs only while set

  // Follows t from now on, straight ahead of it: the offset's x becomes 0, its height and depth stay.
  void SetTarget(engine::SceneObject* t);
  glm::vec3 Offset() const { return offset; }
  // Where the camera is heading: the target's position plus the offset.
  glm::vec3 Goal() const;

  void OnUpdate() override;

 private:
  glm::vec3 offset{0.0f, 2.39f, -4.3f};
  bool reportedNoTarget_ = false;
};
