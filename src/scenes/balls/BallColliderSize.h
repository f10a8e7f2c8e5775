#pragma once
// Scene glue on the falling-ball template: a new ball's solid sphere is as big as the model its level draws
// (the models grow with the level), so balls that meet before they reach the direction trigger rest against
// each other where they are seen to touch instead of sinking into one another. The small falling collider
// that the ball takes at the direction trigger is left as it is.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class SphereCollider;
}
class BallController;

namespace scenes {

class BallColliderSize : public engine::Component {
  ENGINE_COMPONENT(BallColliderSize)
 public:
  engine::Ref<engine::SphereCollider> sphere;
  engine::Ref<BallController> controller;

  // The drawn radius of a ball of `level` (world units): the solid sphere's size for that level.
  static float RadiusForLevel(int level);
  void OnEnable() override;
};

}  // namespace scenes
