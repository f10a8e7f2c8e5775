#include "view/CameraManager.h"

#include "bus/StaticEvents.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

void CameraManager::OnCreate() {
  engine::Camera* camera = cam.Get();
  if (!camera) {
    LOG_ERROR("camera manager has no camera; nobody will get one");
    return;
  }
  engine::Transform& t = camera->GetTransform();
  t.SetPosition(menuPosition);
  t.SetEulerAngles(menuEuler);
  camera->fieldOfView = menuFieldOfView;
}

void CameraManager::OnEnable() { StaticEvents::getCameraEvent.Subscribe<&CameraManager::GetCamera>(this); }

void CameraManager::OnDisable() { StaticEvents::getCameraEvent.Unsubscribe<&CameraManager::GetCamera>(this); }

engine::Camera* CameraManager::GetCamera() { return cam.Get(); }
