// The contacts of a step, read back out of Bullet's manifolds: which collider pairs report, and what they say.
#include "platform/physics/bullet/PhysicsScene.h"

#include "platform/physics/Collider.h"
#include "platform/physics/bullet/BulletMath.h"

#include <algorithm>
#include <utility>

namespace engine::bullet {
namespace {

// Solid contacts count from this separation on, so a resting contact does not flicker in and out.
constexpr float kContactOffset = 0.01f;

BodyKind KindOf(const Group& g) { return g.body ? g.body->kind : BodyKind::Static; }

glm::vec3 LinearVelocity(const Group& g) { return g.body ? ToGlm(g.body->rigid->getLinearVelocity()) : glm::vec3(0); }

}  // namespace

bool PhysicsScene::Pairs(const ColliderRec& c0, const Group& g0, const ColliderRec& c1, const Group& g1,
                         bool trigger) const {
  if (!layers_.Collides(c0.layer, c1.layer)) return false;
  const BodyKind k0 = KindOf(g0), k1 = KindOf(g1);
  return trigger ? (k0 != BodyKind::Static || k1 != BodyKind::Static)
                 : (k0 == BodyKind::Dynamic || k1 == BodyKind::Dynamic);
}

ContactRecord PhysicsScene::Record(const ColliderRec& c0, const Group& g0, const ColliderRec& c1, const Group& g1,
                                   bool trigger) const {
  const bool swap = c1.id.Key() < c0.id.Key();
  ContactRecord rec;
  rec.a = (swap ? c1 : c0).handle.index;
  rec.b = (swap ? c0 : c1).handle.index;
  rec.trigger = trigger;
  rec.velocityA = LinearVelocity(swap ? g1 : g0);
  rec.velocityB = LinearVelocity(swap ? g0 : g1);
  return rec;
}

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
    if (Pairs(*c0, *g0, *c1, *g1, trigger)) {
      btScalar nearest = m->getContactPoint(0).getDistance();
      for (int k = 1; k < points; ++k) nearest = std::min(nearest, m->getContactPoint(k).getDistance());
      // Trigger overlaps need real penetration: Bullet reports points within its margins too.
      if (trigger ? nearest < 0 : nearest < kContactOffset) {
        ContactRecord rec = Record(*c0, *g0, *c1, *g1, trigger);
        if (!trigger) {
          const bool swap = rec.a != c0->handle.index;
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
    const bool meet = layers_.Collides(c0->layer, c1->layer);
    if ((trigger || !meet) && m->getBody0()->hasContactResponse() && m->getBody1()->hasContactResponse())
      m->clearManifold();
  }
}

}  // namespace engine::bullet
