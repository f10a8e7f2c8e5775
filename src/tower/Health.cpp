#include "tower/Health.h"

#include "bus/Tags.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshRenderer.h"
#include "tower/Slab_Color_Asset.h"

#include <algorithm>

void Health::SetTotalHealth(int h) {
  TotalHealth = h;
  HealthCount = h;
}

glm::vec4 Health::UpdateMesh() {
  float t = 0.0f;
  if (MaxColor != 0) t = std::clamp((float(HealthCount) - float(MaxColor)) / (0.0f - float(MaxColor)), 0.0f, 1.0f);
  glm::vec4 c(1.0f);
  if (slab_Color) c = slab_Color->color_Gradient.Evaluate(t);
  else LOG_WARN("\"{}\" has no colour gradient; painted white", Owner().Name());
  PaintMeshes(c);
  return c;
}

void Health::PaintMeshes(const glm::vec4& color) {
  for (auto& renderer : mesh)
    if (engine::MeshRenderer* r = renderer.Get()) r->GetMaterial().color = color;
}

bool Health::DoDamage(int damage, engine::SceneObject* /*HitBy*/) {
  if (HealthCount < 1) return true;
  // Wide arithmetic: a huge hit on a slab must not wrap its hit points round to a large positive value.
  const long long left = (long long)HealthCount - damage;
  HealthCount = int(std::clamp<long long>(left, INT32_MIN, INT32_MAX));
  UpdateMesh();
  if (HealthCount > 0) return false;
  HealthCount = 0;
  DeathCredentials();
  return true;
}

void Health::DeathCredentials() { Owner().SetTag(Tags::Un); }
