#pragma once
// Hit points shared by slabs and balls: colours the owner's meshes by the share of hit points lost
// and reports death. Abstract: slabs and balls add what dying means for them.
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Ref.h"
#include "tower/IDamage.h"

#include <vector>

namespace engine {
class MeshRenderer;
}
struct Slab_Color_Asset;

class Health : public engine::Component, public IDamage {
 public:
  int DamageImpact = 1;                              // what BallDamageFactor returns
  std::vector<engine::Ref<engine::MeshRenderer>> mesh;  // coloured by UpdateMesh
  const Slab_Color_Asset* slab_Color = nullptr;      // gradient used by UpdateMesh

  void OnEnable() override {}
  void OnDisable() override {}
  // First frame: colour the meshes.
  void OnStart() override { UpdateMesh(); }

  virtual void SetTotalHealth(int h);
  // Colours every renderer of `mesh` (on its own material instance) at the share of MaxColor lost;
  // returns the colour.
  virtual glm::vec4 UpdateMesh();
  bool DoDamage(int damage, engine::SceneObject* HitBy) override;
  int BallDamageFactor() override { return DamageImpact; }
  void BallDamageOnBall(engine::SceneObject* BallObject) override {}
  // Tags the owner "Un".
  void DeathCredentials() override;

  int getTotalHealth() const { return TotalHealth; }
  int getHealthCount() const { return HealthCount; }

 protected:
  Health() = default;
  Health(const Health&) = default;
  // Sets every renderer of `mesh` to `color`.
  void PaintMeshes(const glm::vec4& color);

  int MaxColor = 1;  // hit points that map to the start of the gradient

 private:
  int TotalHealth = 1;
  int HealthCount = 1;
};
