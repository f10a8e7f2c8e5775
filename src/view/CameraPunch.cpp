#include "view/CameraPunch.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "view/CameraController.h"

#include <algorithm>
#include <cmath>

void CameraPunch::OnLateUpdate() {
  engine::Camera* cam = camera.Get();
  if (!cam) return;
  const CameraController* follow = cam->Owner().GetComponent<CameraController>();
  if (engine::tween::IsTweening(*cam) || engine::tween::IsTweening(cam->GetTransform())) {
    left_ = 0;  // a flight of the camera owns the view: the beat ends where it is
    followed_ = follow ? follow->target : engine::Ref<engine::SceneObject>{};
    return;
  }
  if (follow && follow->allow && followed_ && follow->target.Get() != followed_.Get()) {
    if (left_ <= 0) baseFieldOfView_ = cam->fieldOfView;
    left_ = punchSeconds;
  }
  followed_ = follow ? follow->target : engine::Ref<engine::SceneObject>{};
  if (left_ <= 0) return;
  left_ = std::max(0.0f, left_ - engine::Runtime::Current().Time().deltaTime);
  const float t = 1.0f - left_ / punchSeconds;  // 0 to 1 over the beat: in quickly, out gently
  const float beat = t < 0.3f ? t / 0.3f : 0.5f + 0.5f * std::cos(3.14159265f * (t - 0.3f) / 0.7f);
  cam->fieldOfView = left_ > 0 ? baseFieldOfView_ - punchDegrees * beat : baseFieldOfView_;
}
