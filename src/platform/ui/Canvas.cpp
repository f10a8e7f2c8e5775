#include "platform/ui/Canvas.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/ActiveRegistry.h"
#include "platform/ui/CanvasLayers.h"
#include "platform/ui/UILayout.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
ActiveRegistry<Canvas>& Registry() {
  static ActiveRegistry<Canvas> registry;
  return registry;
}
uint64_t g_enableCounter = 0;

constexpr float kDefaultPlaneDistance = 100.0f;

glm::vec3 ScreenCentre(const ScreenInfo& screen) {
  return {std::max(0, screen.width) * 0.5f, std::max(0, screen.height) * 0.5f, 0.0f};
}

// Writes only what differs, so a canvas standing still never bumps its world version.
void SetPose(Transform& t, const glm::vec3& position, const glm::quat& rotation, const glm::vec3& localScale) {
  if (t.Position() != position) t.SetPosition(position);
  if (t.Rotation() != rotation) t.SetRotation(rotation);
  if (t.LocalScale() != localScale) t.SetLocalScale(localScale);
}

bool UsableScale(const glm::vec3& s) {
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(s[i]) || s[i] == 0.0f) return false;
  return true;
}
}  // namespace

float Canvas::ScaleFactor(const ScreenInfo& screen) const {
  const glm::vec2 size(float(screen.width), float(screen.height));
  const float match =
      matchHeightWhenWide ? WideScreenMatch(size, referenceResolution, matchWidthOrHeight) : matchWidthOrHeight;
  return CanvasScaleFactor(size, referenceResolution, match);
}

glm::vec2 Canvas::CanvasSize(const ScreenInfo& screen) const {
  const float s = ScaleFactor(screen);
  return {std::max(0, screen.width) / s, std::max(0, screen.height) / s};
}

glm::mat4 Canvas::CanvasToScreen(const ScreenInfo& screen) const {
  const float s = ScaleFactor(screen);
  return glm::translate(glm::mat4(1), ScreenCentre(screen)) * glm::scale(glm::mat4(1), glm::vec3(s, s, 1.0f));
}

Camera* Canvas::PlacingCamera() const {
  if (renderMode != CanvasRenderMode::ScreenSpaceCamera) return nullptr;
  Camera* camera = worldCamera.Get();
  if (camera && camera->IsActiveAndEnabled()) {
    warnedNoCamera_ = false;  // a camera lost again later is reported again
    return camera;
  }
  if (!*warnedNoCamera_) {
    LOG_WARN("canvas \"{}\" is in camera mode without an active world camera; it is drawn as an overlay",
             Owner().Name());
    warnedNoCamera_ = true;
  }
  return nullptr;
}

float Canvas::EffectivePlaneDistance(const Camera& camera) const {
  const float d = std::isfinite(planeDistance) ? planeDistance : kDefaultPlaneDistance;
  return std::clamp(d, camera.EffectiveNear(), camera.EffectiveFar());
}

void Canvas::PlaceTransform(const ScreenInfo& screen) {
  Transform& t = GetTransform();
  const float s = ScaleFactor(screen);
  const Camera* camera = PlacingCamera();
  if (!camera) {
    SetPose(t, ScreenCentre(screen), glm::quat(1, 0, 0, 0), {s, s, 1.0f});
    return;
  }
  // One canvas unit spans s screen pixels, as on an overlay: at distance d a pixel is
  // 2 d tan(fov / 2) / height world units tall (and as wide, the projection keeps pixels square).
  const Transform& eye = camera->GetTransform();
  const float d = EffectivePlaneDistance(*camera);
  const float halfFov = glm::radians(camera->EffectiveFieldOfView()) * 0.5f;
  const float worldPerPixel = 2.0f * d * std::tan(halfFov) / float(camera->PixelHeight());
  glm::vec3 scale(worldPerPixel * s);
  if (const Transform* parent = t.Parent()) {  // the world scale is what must match
    const glm::vec3 parentScale = parent->LossyScale();
    if (UsableScale(parentScale)) scale /= parentScale;
  }
  // The screen's centre, which the canvas's origin stands on: off the forward axis when the view is shifted.
  const glm::vec2 shift = camera->EffectiveLensShift();
  const float halfHeight = d * std::tan(halfFov);
  const glm::vec3 centre = eye.Position() + eye.Forward() * d - eye.Right() * (2.0f * shift.x * halfHeight * camera->Aspect()) -
                           eye.Up() * (2.0f * shift.y * halfHeight);
  SetPose(t, centre, eye.Rotation(), scale);
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
  std::vector<Canvas*> list;
  ActiveCanvases(list);
  return list;
}

void Canvas::ActiveCanvases(std::vector<Canvas*>& out) {
  Registry().Live(out);
  // Enable order is unique, so a plain sort gives the stable order without a stable sort's buffer.
  std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->enableOrder_ < b->enableOrder_;
  });
}

void Canvas::PlaceAll(const ScreenInfo& screen, std::vector<Canvas*>& canvases) {
  ActiveCanvases(canvases);
  for (Canvas* c : canvases) c->PlaceTransform(screen);
}

void Canvas::OnEnable() {
  // From the first canvas on, the render servers draw the canvases.
  static const bool drawn = (UseCanvasLayers(), true);
  (void)drawn;
  enableOrder_ = ++g_enableCounter;
  Registry().Add(this);
}

void Canvas::OnDisable() { Registry().Remove(this); }

}  // namespace engine
