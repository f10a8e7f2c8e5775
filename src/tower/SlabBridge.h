#pragma once
// On every part of a slab: passes what a ball does to the part on to the part's slab.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "tower/IDamage.h"

class SlabHealth;

class SlabBridge : public engine::Component, public IDamage {
  ENGINE_COMPONENT(SlabBridge)
 public:
  engine::Ref<SlabHealth> slabHealth;  // the slab this part belongs to

  // Without a slab (it is gone) a hit finds nothing alive: the ball falls on.
  bool DoDamage(int damage, engine::SceneObject* HitBy) override;
  void DeathCredentials() override {}
  int BallDamageFactor() override;
  void BallDamageOnBall(engine::SceneObject* BallObject) override;
};
