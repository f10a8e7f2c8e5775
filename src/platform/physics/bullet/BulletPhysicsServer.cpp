#include "platform/physics/bullet/BulletPhysicsServer.h"

#include "platform/core/Log.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/ContactTracker.h"
#include "platform/physics/bullet/EventDelivery.h"
#include "platform/physics/bullet/PhysicsScene.h"

namespace engine {
namespace {

using bullet::ToBt;
using bullet::ToGlm;

class BulletPhysicsServer final : public PhysicsServer {
 public:
  // The step's contact and event lists are reused; room for a busy step from the start spares play their
  // growth.
  BulletPhysicsServer() {
    contacts_.reserve(256);
    events_.reserve(256);
  }

  void FixedStep(float dt) override {
    if (!(dt > 0)) return;
    scene_.Sync();
    contacts_.clear();
    scene_.Step(dt, contacts_);
    scene_.WriteBackBodies();
    // Collected first, delivered after: handlers may change the world freely.
    tracker_.Update(contacts_, scene_, events_);  // steps never nest, so one buffer serves them all
    bullet::DeliverEvents(events_, tracker_, &scene_);
    scene_.EndPaths();
  }

  bool Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) override {
    hit = {};
    scene_.Sync();  // a collider moved since the last step is hit where it is now
    return scene_.Raycast(ray, hit, layerMask, triggers);
  }

  void IgnoreLayerCollision(int a, int b, bool ignore) override {
    if (!bullet::LayerMatrix::Valid(a) || !bullet::LayerMatrix::Valid(b)) {
      LOG_WARN("IgnoreLayerCollision({}, {}): layers run from 0 to 31", a, b);
      return;
    }
    if (scene_.Layers().Collides(a, b) == !ignore) return;
    scene_.Layers().SetIgnore(a, b, ignore);
    scene_.LayersChanged();
  }
  bool GetIgnoreLayerCollision(int a, int b) const override {
    return bullet::LayerMatrix::Valid(a) && bullet::LayerMatrix::Valid(b) && !scene_.Layers().Collides(a, b);
  }
  std::size_t BodyCount() const override { return scene_.BodyCount(); }

  PhysicsHandle AddCollider(Collider& collider) override { return scene_.AddCollider(collider); }
  // The collider's pairs end now, with their exits: the collider is still alive (switched off or about to be
  // destroyed), and nothing that is inside something is left counted there.
  void RemoveCollider(PhysicsHandle handle) override {
    std::vector<bullet::PhysicsEvent> exits;
    if (const bullet::ColliderRec* rec = scene_.ColliderAt(handle.index);
        rec && rec->handle.generation == handle.generation)
      exits = tracker_.Forget(rec->id);
    scene_.RemoveCollider(handle);
    bullet::DeliverEvents(exits, tracker_);
  }
  void ColliderChanged(PhysicsHandle handle) override { scene_.ColliderChanged(handle); }

  PhysicsHandle AddBody(PhysicsBody& body) override { return scene_.AddBody(body); }
  void RemoveBody(PhysicsHandle handle) override { scene_.RemoveBody(handle); }
  void BodySettingsChanged(PhysicsHandle handle) override { scene_.BodySettingsChanged(handle); }

  glm::vec3 BodyVelocity(PhysicsHandle handle) const override {
    btRigidBody* rb = scene_.Rigid(handle);
    return rb ? ToGlm(rb->getLinearVelocity()) : glm::vec3(0);
  }
  void SetBodyVelocity(PhysicsHandle handle, const glm::vec3& velocity) override {
    if (btRigidBody* rb = Movable(handle)) rb->setLinearVelocity(ToBt(velocity) * rb->getLinearFactor());
  }
  glm::vec3 BodyAngularVelocity(PhysicsHandle handle) const override {
    btRigidBody* rb = scene_.Rigid(handle);
    return rb ? ToGlm(rb->getAngularVelocity()) : glm::vec3(0);
  }
  void SetBodyAngularVelocity(PhysicsHandle handle, const glm::vec3& velocity) override {
    if (btRigidBody* rb = Movable(handle)) rb->setAngularVelocity(ToBt(velocity) * rb->getAngularFactor());
  }
  void AddBodyForce(PhysicsHandle handle, const glm::vec3& force, ForceMode mode) override {
    btRigidBody* rb = Movable(handle);
    if (!rb) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
      case ForceMode::Force:
        rb->applyCentralForce(f);
        break;
      case ForceMode::Acceleration:
        rb->applyCentralForce(f / rb->getInvMass());
        break;
      case ForceMode::Impulse:
        rb->applyCentralImpulse(f);
        break;
      case ForceMode::VelocityChange:
        rb->setLinearVelocity(rb->getLinearVelocity() + f * rb->getLinearFactor());
        break;
    }
  }

 private:
  // Kinematic bodies move only where their transforms are put.
  btRigidBody* Movable(PhysicsHandle handle) const {
    btRigidBody* rb = scene_.Rigid(handle);
    return rb && !rb->isKinematicObject() && rb->getInvMass() > 0 ? rb : nullptr;
  }

  bullet::PhysicsScene scene_;
  bullet::ContactTracker tracker_;
  std::vector<bullet::ContactRecord> contacts_;
  std::vector<bullet::PhysicsEvent> events_;
};

}  // namespace

std::unique_ptr<PhysicsServer> MakeBulletPhysicsServer() { return std::make_unique<BulletPhysicsServer>(); }

}  // namespace engine
