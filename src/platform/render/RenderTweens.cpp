/*
 * Each function gives To a getter and a setter for one value of its component; Fade touches only
 * the colour's w, so a tint set meanwhile keeps its red, green and blue.
 */
#include "platform/render/RenderTweens.h"

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

namespace engine::tween {

Tween Fade(SpriteRenderer& sprite, float alpha, float duration) {
  return To(
      sprite, [](SpriteRenderer& s) { return s.color.w; }, [](SpriteRenderer& s, float a) { s.color.w = a; }, alpha,
      duration);
}

Tween FieldOfView(Camera& camera, float degrees, float duration) {
  return To(
      camera, [](Camera& c) { return c.fieldOfView; }, [](Camera& c, float v) { c.fieldOfView = v; }, degrees,
      duration);
}

}  // namespace engine::tween
