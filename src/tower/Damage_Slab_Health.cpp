#include "tower/Damage_Slab_Health.h"

#include "platform/core/SceneObject.h"
#include "tower/IDemotable.h"

void Damage_Slab_Health::OnStart() { UpdateMesh(); }

glm::vec4 Damage_Slab_Health::UpdateMesh() {
  PaintMeshes(color);
  return color;
}

void Damage_Slab_Health::BallDamageOnBall(engine::SceneObject* BallObject) {
  if (!BallObject) return;
  if (IDemotable* ball = BallObject->GetComponent<IDemotable>()) ball->DemoteOneLevel();
}
