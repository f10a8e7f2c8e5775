#include "platform/render/Camera.h"

#include "platform/core/Runtime.h"
#include "platform/render/ClipSpace.h"
#include "platform/render/RenderServer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

Camera* Camera::Main() {
  Runtime* rt = Runtime::TryCurrent();
  if (!rt) return nullptr;
  for (SceneObject* o : rt->FindWithTag(kMainCameraTag))
    for (Camera* c : o->GetComponents<Camera>())
      if (c->IsActiveAndEnabled()) return c;
  return nullptr;
}

int Camera::PixelWidth() const {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? std::max(1, rt->Screen().width) : 720;
}

int Camera::PixelHeight() const {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? std::max(1, rt->Screen().height) : 1280;
}

float Camera::Aspect() const { return float(PixelWidth()) / float(PixelHeight()); }

float Camera::EffectiveFieldOfView() const {
  const float set = std::clamp(Finite(fieldOfView, 60.0f), 0.01f, 179.0f);
  const float aspect = Aspect();
  if (!(fitAspect > 0) || !std::isfinite(fitAspect) || aspect >= fitAspect) return set;
  const float halfWidth = std::tan(glm::radians(set) * 0.5f) * fitAspect;  // at unit distance
  return std::clamp(glm::degrees(2.0f * std::atan(halfWidth / aspect)), 0.01f, 179.0f);
}
float Camera::EffectiveNear() const { return std::max(Finite(nearClipPlane, 0.3f), 0.001f); }
float Camera::EffectiveFar() const {
  const float n = EffectiveNear();
  return std::max(Finite(farClipPlane, 1000.0f), n + 0.001f);
}

glm::mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  return clip_space::ViewMatrix(t.Position(), t.Rotation());
}

glm::vec2 Camera::EffectiveLensShift() const {
  return {std::clamp(Finite(lensShift.x, 0.0f), -0.5f, 0.5f), std::clamp(Finite(lensShift.y, 0.0f), -0.5f, 0.5f)};
}

glm::mat4 Camera::ProjectionMatrix() const {
  const glm::mat4 centred = clip_space::Projection(EffectiveFieldOfView(), Aspect(), EffectiveNear(), EffectiveFar());
  const glm::vec2 shift = EffectiveLensShift();
  if (shift == glm::vec2(0)) return centred;
  // A share of the screen is twice that in clip space (-1 .. 1).
  return glm::translate(glm::mat4(1), glm::vec3(2.0f * shift, 0.0f)) * centred;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const glm::vec4 clip = ProjectionMatrix() * ViewMatrix() * glm::vec4(world, 1);
  float w = clip.w;
  if (std::fabs(w) < 1e-6f) w = w < 0 ? -1e-6f : 1e-6f;
  const glm::vec2 ndc = glm::vec2(clip) / w;
  const Transform& t = GetTransform();
  const float distance = glm::dot(world - t.Position(), t.Forward());
  return {(ndc.x * 0.5f + 0.5f) * float(PixelWidth()), (ndc.y * 0.5f + 0.5f) * float(PixelHeight()), distance};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const Ray ray = ScreenPointToRay(glm::vec2(screen));
  const Transform& t = GetTransform();
  // Walk along the ray until the point lies `screen.z` in front of the camera.
  const float along = glm::dot(ray.direction, t.Forward());
  const float fromNear = screen.z - glm::dot(ray.origin - t.Position(), t.Forward());
  return along > 1e-6f ? ray.GetPoint(fromNear / along) : ray.origin;
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
  const glm::vec2 ndc(screen.x / float(PixelWidth()) * 2.0f - 1.0f, screen.y / float(PixelHeight()) * 2.0f - 1.0f);
  const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * ViewMatrix());
  glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1, 1);
  glm::vec4 farPoint = inverse * glm::vec4(ndc, 1, 1);
  nearPoint /= nearPoint.w;
  farPoint /= farPoint.w;
  Ray ray;
  ray.origin = glm::vec3(nearPoint);
  const glm::vec3 d = glm::vec3(farPoint) - ray.origin;
  const float len = glm::length(d);
  ray.direction = len > 0 && std::isfinite(len) ? d / len : GetTransform().Forward();
  return ray;
}

void Camera::OnEnable() {
  if (RenderServer* server = RenderServer::CurrentOrWarn(TypeName())) {
    server->Add(*this);
    registered_ = true;
  }
}

void Camera::OnDisable() {
  if (*registered_)
    if (RenderServer* server = RenderServer::Current()) server->Remove(*this);
  registered_ = false;
}

}  // namespace engine
