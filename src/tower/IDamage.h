#pragma once
// What a ball can do to anything it touches that has hit points: slabs (through their parts) and balls.
namespace engine {
class SceneObject;
}

class IDamage {
 public:
  virtual ~IDamage() = default;
  // Applies a hit; true when the receiver is dead after it (or was dead already).
  virtual bool DoDamage(int damage, engine::SceneObject* HitBy) = 0;
  // Marks the receiver as dead.
  virtual void DeathCredentials() = 0;
  virtual int BallDamageFactor() = 0;
  // The receiver's own effect on the ball that touched it.
  virtual void BallDamageOnBall(engine::SceneObject* BallObject) = 0;
};
