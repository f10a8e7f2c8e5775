#pragma once
// A golden slab: at most 5 hit points, one gold for every hit (the breaking one too, and hits after
// death), a coin flying to the wallet. Its row's break point only hides it: it stays where it is and
// can still be hit.
#include "tower/SlabHealth.h"

class Currency_Slab_Health : public SlabHealth {
  ENGINE_COMPONENT(Currency_Slab_Health)
 public:
  static constexpr int kMaxHealth = 5;
  static constexpr int kGoldPerHit = 1;

  void OnStart() override;
  glm::vec4 UpdateMesh() override;
  bool DoDamage(int damage, engine::SceneObject* HitBy) override;
  void BreakSlab() override;

 private:
  void FlyCoin();
  bool reportedNoCoin_ = false;
};
