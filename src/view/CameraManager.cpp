#include "view/CameraManager.h"

#include "bus/StaticEvents.h"
#include "view/CameraController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTweens.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>

namespace {

// The entry into play.
constexpr float kCameraGlideSeconds = 1.0f;
constexpr float kCameraGlideDelay = 0.25f;
constexpr float kPlayFieldOfView = 64.0f;
constexpr glm::vec3 kPlayCameraPosition{0.0f, 2.39f, -4.3f};
constexpr glm::vec3 kPlayCameraEuler{40.0f, 0.0f, 0.0f};
// The picture's slide is full up to a phone's shape and gone at a square screen.
constexpr float kUprightAspect = 9.0f / 16.0f;

}  // namespace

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

void CameraManager::OnEnable() {
  StaticEvents::getCameraEvent.Subscribe<&CameraManager::GetCamera>(this);
  StaticEvents::CameraEntryEvent.Subscribe<&CameraManager::EnterPlay>(this);
  StaticEvents::CameraFollowEvent.Subscribe<&CameraManager::FollowRow>(this);
}

void CameraManager::OnDisable() {
  StaticEvents::getCameraEvent.Unsubscribe<&CameraManager::GetCamera>(this);
  StaticEvents::CameraEntryEvent.Unsubscribe<&CameraManager::EnterPlay>(this);
  StaticEvents::CameraFollowEvent.Unsubscribe<&CameraManager::FollowRow>(this);
}

engine::Camera* CameraManager::GetCamera() { return cam.Get(); }

float CameraManager::PlayLensShift(float aspect) const {
  if (!(aspect > 0.0f) || !std::isfinite(playPictureDrop)) return 0.0f;
  const float weight = std::clamp((1.0f - aspect) / (1.0f - kUprightAspect), 0.0f, 1.0f);
  return -playPictureDrop * weight * playFraming_;
}

void CameraManager::OnLateUpdate() {
  // Every frame: the window may change its shape during play (a phone turned on its side).
  if (engine::Camera* camera = cam.Get()) camera->lensShift.y = PlayLensShift(camera->Aspect());
}

void CameraManager::EnterPlay(engine::SceneObject* firstRow) {
  engine::Camera* camera = cam.Get();
  if (!camera) {
    LOG_ERROR("camera manager has no camera; the camera's entry into play is skipped");
    return;
  }
  // One follow per camera: a second start of play (or the tutorial's start after a drop) reuses it.
  auto* follow = camera->Owner().GetComponent<CameraController>();
  if (!follow) follow = camera->Owner().AddComponent<CameraController>();
  follow->SetTarget(firstRow);

  engine::Transform& t = camera->GetTransform();
  engine::tween::FieldOfView(*camera, kPlayFieldOfView, kCameraGlideSeconds)
      .SetDelay(kCameraGlideDelay)
      .SetEase(engine::Ease::Linear);
  engine::Ref<CameraController> followRef = follow;
  engine::tween::Move(t, kPlayCameraPosition, kCameraGlideSeconds)
      .SetDelay(kCameraGlideDelay)
      .SetEase(engine::Ease::Linear)
      .OnComplete([followRef] {
        if (CameraController* c = followRef.Get()) c->allow = true;
      });
  engine::tween::Rotate(t, kPlayCameraEuler, kCameraGlideSeconds)
      .SetDelay(kCameraGlideDelay)
      .SetEase(engine::Ease::Linear);
  engine::tween::PauseTweensOf(*this);
  EaseFraming(1.0f, kCameraGlideSeconds).SetDelay(kCameraGlideDelay).SetEase(engine::Ease::Linear);
}

void CameraManager::LeavePlay(float seconds, engine::Ease ease) {
  engine::tween::PauseTweensOf(*this);  // a glide in still under way goes no further
  EaseFraming(0.0f, seconds).SetEase(ease);
}

engine::Tween CameraManager::EaseFraming(float to, float seconds) {
  return engine::tween::To(
      *this, [](CameraManager& m) { return m.playFraming_; }, [](CameraManager& m, float v) { m.playFraming_ = v; },
      to, seconds);
}

void CameraManager::FollowRow(engine::SceneObject* row) {
  engine::Camera* camera = cam.Get();
  CameraController* follow = camera ? camera->Owner().GetComponent<CameraController>() : nullptr;
  if (!follow) {
    LOG_WARN("camera manager has no camera follow; the camera stays");
    return;
  }
  follow->target = row;
}
