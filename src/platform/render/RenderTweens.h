#pragma once
// Tweens of drawing values, tied to the component they change (pause or kill them through it).
#include "platform/tween/Tween.h"

namespace engine {

class Camera;
class SpriteRenderer;

namespace tween {

// The sprite's colour alpha.
Tween Fade(SpriteRenderer& sprite, float alpha, float duration);
// The camera's vertical field of view, degrees.
Tween FieldOfView(Camera& camera, float degrees, float duration);

}  // namespace tween
}  // namespace engine
