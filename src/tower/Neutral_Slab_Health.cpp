#include "tower/Neutral_Slab_Health.h"

void Neutral_Slab_Health::OnStart() {
  DamageImpact = 0;
  UpdateMesh();
}

glm::vec4 Neutral_Slab_Health::UpdateMesh() {
  PaintMeshes(color);
  return color;
}
