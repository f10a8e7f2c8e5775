#pragma once
// A damage slab: always red, never broken by hits, and it knocks a ball that touches it down one level.
#include "tower/SlabHealth.h"

class Damage_Slab_Health : public SlabHealth {
  ENGINE_COMPONENT(Damage_Slab_Health)
 public:
  void OnStart() override;
  glm::vec4 UpdateMesh() override;
  bool DoDamage(int damage, engine::SceneObject* HitBy) override { return false; }
  // Knocks the ball down one level; the ball's side of it lives with the ball's components.
  void BallDamageOnBall(engine::SceneObject* BallObject) override;

 private:
  glm::vec4 color{1.0f, 0.0f, 0.0f, 1.0f};
};
