#pragma once
// A small beat on every row released during the fall: the follow camera's view narrows by a degree or so
// and opens again within a fifth of a second, as the camera starts down to the next row. It only touches
// the field of view, and only while no tween is moving the camera (the start and the game-over flights
// keep theirs). It knows a release by the follow camera's target moving on to the next row.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Camera;
}

class CameraPunch : public engine::Component {
  ENGINE_COMPONENT(CameraPunch)
 public:
  engine::Ref<engine::Camera> camera;
  float punchDegrees = 1.2f;  // how much narrower the view gets at the beat's height
  float punchSeconds = 0.2f;

  bool Punching() const { return left_ > 0; }
  void OnLateUpdate() override;

 private:
  engine::Ref<engine::SceneObject> followed_;  // the follow camera's target at the last frame
  float left_ = 0;
  float baseFieldOfView_ = 0;
};
