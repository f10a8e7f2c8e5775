#pragma once
// A sprite as a flat quad in the object's local x-y plane, centred on the object, sized by the sprite's
// pixels per unit, tinted by `color` (alpha included) and alpha blended. Seen from both sides.
#include "platform/core/Texture.h"
#include "platform/render/Renderer.h"

namespace engine {

class SpriteRenderer final : public Renderer {
  ENGINE_COMPONENT(SpriteRenderer)
 public:
  SpriteRenderer() = default;
  explicit SpriteRenderer(SpritePtr s) : sprite(std::move(s)) {}

  SpritePtr sprite;
  glm::vec4 color{1};
  bool flipX = false;
  bool flipY = false;

  // Size of the quad in local units (0 without a sprite).
  glm::vec2 LocalSize() const;

  void Submit(FrameBuilder& frame) override;

 protected:
  MaterialPtr MakeDefaultMaterial() const override;
};

}  // namespace engine
