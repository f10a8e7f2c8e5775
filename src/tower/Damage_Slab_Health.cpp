#include "tower/Damage_Slab_Health.h"

#include "balls/BallDemotion.h"

void Damage_Slab_Health::OnStart() { UpdateMesh(); }

glm::vec4 Damage_Slab_Health::UpdateMesh() {
  PaintMeshes(color);
  return color;
}

void Damage_Slab_Health::BallDamageOnBall(engine::SceneObject* BallObject) { DemoteBallOneLevel(BallObject); }
