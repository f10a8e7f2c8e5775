#pragma once
// A perspective camera placed by its object's transform. Screen points are in pixels with the origin at
// the bottom left (as pointer positions are); their z is the distance in front of the camera.
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Ray.h"
#include "platform/core/NotCopied.h"

namespace engine {

enum class CameraClearFlags : uint8_t {
  SolidColor,  // clear to backgroundColor
  DepthOnly,   // draw over what earlier cameras drew
  Gradient,    // clear to a vertical gradient, backgroundColor at the top to backgroundBottomColor below
};

enum class DepthTextureMode : uint8_t { None, Depth };

class Camera final : public Component {
  ENGINE_COMPONENT(Camera)
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  // On screens narrower than this aspect (width / height) the vertical field widens so that the horizontal
  // field stays what it is at this aspect: what fits across a phone's screen fits across a narrower window.
  // Wider screens keep the vertical field and see more at the sides. 0 turns this off.
  float fitAspect = 9.0f / 16.0f;
  // Slides the whole picture across the screen without moving or turning the camera, as a share of the
  // screen's width (x, right) and height (y, up): a view that must keep clear of a band of the screen is
  // framed off its centre. Shares are clamped to [-0.5, 0.5]; 0 centres the view on the forward axis.
  glm::vec2 lensShift{0.0f};
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  glm::vec4 backgroundBottomColor{0.52f, 0.66f, 0.82f, 1.0f};  // Gradient only
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0;  // cameras draw in increasing depth order
  uint32_t cullingMask = Layers::kEverything;
  DepthTextureMode depthTextureMode = DepthTextureMode::None;

  static constexpr const char* kMainCameraTag = "MainCamera";
  // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
  static Camera* Main();

  int PixelWidth() const;
  int PixelHeight() const;
  float Aspect() const;
  // Field of view (widened for narrow screens, see fitAspect) and clip planes as drawn (out-of-range
  // settings clamped).
  float EffectiveFieldOfView() const;
  float EffectiveNear() const;
  float EffectiveFar() const;
  glm::vec2 EffectiveLensShift() const;

  glm::mat4 ViewMatrix() const;        // GL conventions, see ClipSpace.h
  glm::mat4 ProjectionMatrix() const;

  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // x, y in pixels; z the distance in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
  // From the near plane through the pixel, unit direction.
  Ray ScreenPointToRay(const glm::vec2& screen) const;
  Ray ScreenPointToRay(const glm::vec3& screen) const { return ScreenPointToRay(glm::vec2(screen)); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  NotCopied<bool> registered_;
};

}  // namespace engine
