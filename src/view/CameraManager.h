#pragma once
// Places the play camera for the menu view when the scene loads and offers it to everyone else through
// StaticEvents::getCameraEvent, so nobody else holds the camera directly.
#include "platform/core/Component.h"

namespace engine {
class Camera;
}

class CameraManager : public engine::Component {
  ENGINE_COMPONENT(CameraManager)
 public:
  engine::Ref<engine::Camera> cam;  // the scene camera

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Answer to getCameraEvent; null when the camera is gone.
  engine::Camera* GetCamera();
};
