#include "platform/physics/bullet/BulletWorld.h"

namespace engine::bullet {

struct BulletWorld::Filter : btOverlapFilterCallback {
  std::function<bool(const btCollisionObject&)> isBody;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return isBody(*a) || isBody(*b);
  }
};

struct BulletWorld::HookedWorld : btDiscreteDynamicsWorld {
  std::function<void()> beforeSolve;
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  void solveConstraints(btContactSolverInfo& info) override {
    beforeSolve();
    btDiscreteDynamicsWorld::solveConstraints(info);
  }
};

BulletWorld::BulletWorld(std::function<bool(const btCollisionObject&)> isBody, std::function<void()> beforeSolve)
    : config_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<Filter>()) {
  filter_->isBody = std::move(isBody);
  broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
  world_ = std::make_unique<HookedWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
  world_->beforeSolve = std::move(beforeSolve);
  world_->setGravity(btVector3(0, -9.81f, 0));
}

BulletWorld::~BulletWorld() = default;

btDiscreteDynamicsWorld& BulletWorld::World() { return *world_; }
void BulletWorld::Step(float dt) { world_->stepSimulation(dt, 0); }

}  // namespace engine::bullet
