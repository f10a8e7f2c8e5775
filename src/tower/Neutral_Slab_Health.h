#pragma once
// A neutral slab: always grey, never broken by hits, and a ball that touches it loses nothing.
#include "tower/SlabHealth.h"

class Neutral_Slab_Health : public SlabHealth {
  ENGINE_COMPONENT(Neutral_Slab_Health)
 public:
  void OnStart() override;
  glm::vec4 UpdateMesh() override;
  bool DoDamage(int damage, engine::SceneObject* HitBy) override { return false; }

 private:
  glm::vec4 color{100.0f / 255.0f, 100.0f / 255.0f, 100.0f / 255.0f, 1.0f};
};
