#include "platform/physics/bullet/PhysicsScene.h"

#include "platform/core/Log.h"
#include "platform/core/Ray.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/bullet/BulletMath.h"

#include <algorithm>
#include <cmath>

// What the scene reads back out of Bullet: the contacts of a step, and ray hits.
namespace engine::bullet {
namespace {

// Solid contacts count from this separation on, so a resting contact does not flicker in and out.
constexpr float kContactOffset = 0.01f;

BodyKind KindOf(const Group& g) { return g.body ? g.body->kind : BodyKind::Static; }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

glm::vec3 LinearVelocity(const Group& g) { return g.body ? ToGlm(g.body->rigid->getLinearVelocity()) : glm::vec3(0); }

}  // namespace

void PhysicsScene::CollectContacts() {
  if (!contactsOut_) return;
  btDispatcher& dispatcher = world_->Dispatcher();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const auto* g0 = static_cast<const Group*>(m->getBody0()->getUserPointer());
    const auto* g1 = static_cast<const Group*>(m->getBody1()->getUserPointer());
    if (!g0 || !g1) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    const ColliderRec* c0 = MemberOf(*g0, first.m_index0);
    const ColliderRec* c1 = MemberOf(*g1, first.m_index1);
    if (!c0 || !c1) continue;
    if (c0->collider->IsPendingDestroy() || c1->collider->IsPendingDestroy()) {  // gone for the game already
      if (m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse()) m->clearManifold();
      continue;
    }

    const bool trigger = c0->trigger || c1->trigger;
    const bool meet = layers_.Collides(c0->layer, c1->layer);
    const BodyKind k0 = KindOf(*g0), k1 = KindOf(*g1);
    const bool pairs = meet && (trigger ? (k0 != BodyKind::Static || k1 != BodyKind::Static)
                                        : (k0 == BodyKind::Dynamic || k1 == BodyKind::Dynamic));
    if (pairs) {
      btScalar nearest = m->getContactPoint(0).getDistance();
      for (int k = 1; k < points; ++k) nearest = std::min(nearest, m->getContactPoint(k).getDistance());
      // Trigger overlaps need real penetration: Bullet reports points within its margins too.
      if (trigger ? nearest < 0 : nearest < kContactOffset) {
        const bool swap = c1->id.Key() < c0->id.Key();
        ContactRecord rec;
        rec.a = (swap ? c1 : c0)->handle.index;
        rec.b = (swap ? c0 : c1)->handle.index;
        rec.trigger = trigger;
        rec.velocityA = LinearVelocity(swap ? *g1 : *g0);
        rec.velocityB = LinearVelocity(swap ? *g0 : *g1);
        if (!trigger) {
          for (int k = 0; k < points; ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            const glm::vec3 normal = ToGlm(p.m_normalWorldOnB);  // from body 1 towards body 0
            rec.points.push_back({ToGlm((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f),
                                  swap ? -normal : normal, float(p.getDistance())});
          }
        }
        contactsOut_->push_back(std::move(rec));
      }
    }
    // Triggers and ignored layers must not push: the objects of mixed bodies would otherwise.
    if ((trigger || !meet) && m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse())
      m->clearManifold();
  }
}

// ---------------------------------------------------------------- queries

bool PhysicsScene::Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
  const float length = glm::length(ray.direction);
  if (!Finite(ray.origin) || !Finite(ray.direction) || !(length > 1e-12f)) {
    LOG_WARN("ray cast with an unusable ray (origin or direction not finite, or no direction)");
    return false;
  }
  const glm::vec3 dir = ray.direction / length;
  btVector3 lo, hi;
  world_->Broadphase().getBroadphaseAabb(lo, hi);
  if (!(lo.x() <= hi.x())) return false;  // nothing in the world
  // "Unlimited" ends just past the farthest corner of the world's bounds.
  float reach = 0;
  for (int corner = 0; corner < 8; ++corner) {
    const glm::vec3 p((corner & 1) ? hi.x() : lo.x(), (corner & 2) ? hi.y() : lo.y(), (corner & 4) ? hi.z() : lo.z());
    reach = std::max(reach, glm::length(p - ray.origin));
  }
  reach += 1.0f;

  struct Callback : btCollisionWorld::RayResultCallback {
    const PhysicsScene* scene;
    uint32_t mask;
    bool withTriggers;
    const ColliderRec* best = nullptr;
    btVector3 normal{0, 0, 0};
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (!(uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
      const auto* g =
          static_cast<const Group*>(static_cast<btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
      return g && (withTriggers || g->body || !g->trigger);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const auto* g = static_cast<const Group*>(r.m_collisionObject->getUserPointer());
      const ColliderRec* c =
          g ? scene->MemberOf(*g, r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
      if (!c || !(mask >> c->layer & 1u) || (c->trigger && !withTriggers) || r.m_hitFraction > m_closestHitFraction ||
          c->collider->IsPendingDestroy())
        return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
      best = c;
      normal = normalInWorldSpace ? r.m_hitNormalLocal
                                  : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      return r.m_hitFraction;
    }
  } cb;
  cb.scene = this;
  cb.mask = layerMask;
  cb.withTriggers = triggers == QueryTriggers::Collide;
  cb.m_collisionFilterGroup = -1;
  cb.m_collisionFilterMask = int(layerMask);
  world_->World().rayTest(ToBt(ray.origin), ToBt(ray.origin + dir * reach), cb);
  if (!cb.best) return false;

  Collider& c = *cb.best->collider;
  hit.distance = float(cb.m_closestHitFraction) * reach;
  hit.point = ray.origin + dir * hit.distance;
  const glm::vec3 n = ToGlm(cb.normal);
  hit.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : -dir;
  hit.collider = &c;
  hit.object = &c.Owner();
  hit.body = cb.best->group->body ? cb.best->group->body->body : nullptr;
  return true;
}

}  // namespace engine::bullet
