#include "tower/Damage_Slab_Health.h"

void Damage_Slab_Health::OnStart() { UpdateMesh(); }

glm::vec4 Damage_Slab_Health::UpdateMesh() {
  PaintMeshes(color);
  return color;
}

void Damage_Slab_Health::BallDamageOnBall(engine::SceneObject* /*BallObject*/) {
  // The demotion works on the ball's own components; it is added together with them.
}
