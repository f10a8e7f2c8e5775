#pragma once
// The Bullet objects of one physics world, plus the two hooks the server needs: a broadphase filter (two
// static groups never pair, layers by bit masks) and a call between narrowphase and solver, where contacts
// are read and pairs that must not push each other are emptied.
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <memory>

namespace engine::bullet {

class BulletWorld {
 public:
  // `isBody` tells whether a collision object moves (belongs to a physics body).
  BulletWorld(std::function<bool(const btCollisionObject&)> isBody, std::function<void()> beforeSolve);
  ~BulletWorld();

  btDiscreteDynamicsWorld& World();
  btDbvtBroadphase& Broadphase() { return *broadphase_; }
  btDispatcher& Dispatcher() { return *dispatcher_; }
  // One step of exactly `dt` seconds.
  void Step(float dt);

 private:
  struct Filter;
  struct HookedWorld;
  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btDbvtBroadphase> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<Filter> filter_;
  std::unique_ptr<HookedWorld> world_;
};

}  // namespace engine::bullet
