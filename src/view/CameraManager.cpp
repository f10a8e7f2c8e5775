#include "view/CameraManager.h"

#include "flow/StaticEvents.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace {
// The menu view: above and behind the top of the tower, looking down at it.
constexpr glm::vec3 kMenuPosition{0.0f, 7.51f, -5.92f};
constexpr glm::vec3 kMenuEuler{40.0f, 0.0f, 0.0f};
constexpr float kMenuFieldOfView = 42.0f;
}  // namespace

void CameraManager::OnCreate() {
  engine::Camera* camera = cam.Get();
  if (!camera) {
    LOG_ERROR("camera manager has no camera; nobody will get one");
    return;
  }
  engine::Transform& t = camera->GetTransform();
  t.SetPosition(kMenuPosition);
  t.SetEulerAngles(kMenuEuler);
  camera->fieldOfView = kMenuFieldOfView;
}

void CameraManager::OnEnable() { StaticEvents::getCameraEvent.Subscribe<&CameraManager::GetCamera>(this); }

void CameraManager::OnDisable() { StaticEvents::getCameraEvent.Unsubscribe<&CameraManager::GetCamera>(this); }

engine::Camera* CameraManager::GetCamera() { return cam.Get(); }
