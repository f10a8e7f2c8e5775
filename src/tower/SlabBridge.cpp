#include "tower/SlabBridge.h"

#include "tower/SlabHealth.h"

bool SlabBridge::DoDamage(int damage, engine::SceneObject* HitBy) {
  SlabHealth* slab = slabHealth.Get();
  return slab ? slab->DoDamage(damage, HitBy) : true;
}

int SlabBridge::BallDamageFactor() {
  SlabHealth* slab = slabHealth.Get();
  return slab ? slab->BallDamageFactor() : 0;
}

void SlabBridge::BallDamageOnBall(engine::SceneObject* BallObject) {
  if (SlabHealth* slab = slabHealth.Get()) slab->BallDamageOnBall(BallObject);
}
