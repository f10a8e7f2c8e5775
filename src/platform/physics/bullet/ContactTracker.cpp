#include "platform/physics/bullet/ContactTracker.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

#include <algorithm>

namespace engine::bullet {

void ContactTracker::Update(std::vector<ContactRecord>& contacts, const PhysicsScene& scene,
                            std::vector<PhysicsEvent>& events) {
  ++step_;
  events.clear();
  using T = PhysicsEvent::Type;
  for (ContactRecord& c : contacts) {
    const ColliderRec* ra = scene.ColliderAt(c.a);
    const ColliderRec* rb = scene.ColliderAt(c.b);
    if (!ra || !rb) continue;
    const Key key{ra->id.Key(), rb->id.Key()};
    auto [it, fresh] = pairs_.try_emplace(key);
    Pair& p = it->second;
    if (!fresh && p.step == step_) {  // the same two colliders in a second manifold
      if (!c.trigger)
        for (auto& e : events)
          if (e.idA == ra->id && e.idB == rb->id && e.type == T::CollisionEnter)
            e.points.insert(e.points.end(), c.points.begin(), c.points.end());
      continue;
    }
    const bool kindChanged = !fresh && p.trigger != c.trigger;
    p.bodyA = ra->group && ra->group->body ? ra->group->body->body->Id() : ObjectId{};
    p.bodyB = rb->group && rb->group->body ? rb->group->body->body->Id() : ObjectId{};
    if (kindChanged) events.push_back(ExitOf(p));
    if (fresh || kindChanged) {
      p.heardA = p.heardB = false;
      p.a = ra->collider;
      p.b = rb->collider;
      p.idA = ra->id;
      p.idB = rb->id;
      events.push_back(EventOf(c.trigger ? T::TriggerEnter : T::CollisionEnter, p, c.velocityA, c.velocityB));
      events.back().points = std::move(c.points);
      events.back().sweptBody = c.sweptBody;
      events.back().fraction = c.fraction;
    }
    // Every step of an overlap has its stay, the first one too (after its enter).
    if (c.trigger) events.push_back(EventOf(T::TriggerStay, p, c.velocityA, c.velocityB));
    p.trigger = c.trigger;
    p.step = step_;
    p.velocityA = c.velocityA;
    p.velocityB = c.velocityB;
  }
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    const Pair& p = it->second;
    if (p.step == step_) {
      ++it;
      continue;
    }
    events.push_back(ExitOf(p));
    it = pairs_.erase(it);
  }
  // Kind and pair identify an event, so a plain sort is as repeatable as a stable one (which allocates).
  std::sort(events.begin(), events.end(), [](const PhysicsEvent& x, const PhysicsEvent& y) {
    if (x.type != y.type) return x.type < y.type;
    if (x.fraction != y.fraction) return x.fraction < y.fraction;
    if (x.idA.Key() != y.idA.Key()) return x.idA.Key() < y.idA.Key();
    return x.idB.Key() < y.idB.Key();
  });
}

PhysicsEvent ContactTracker::EventOf(PhysicsEvent::Type type, const Pair& p, const glm::vec3& velocityA,
                                     const glm::vec3& velocityB) {
  PhysicsEvent e;
  e.type = type;
  e.a = p.a;
  e.b = p.b;
  e.bodyA = p.bodyA;
  e.bodyB = p.bodyB;
  e.idA = p.idA;
  e.idB = p.idB;
  e.velocityA = velocityA;
  e.velocityB = velocityB;
  return e;
}

PhysicsEvent ContactTracker::ExitOf(const Pair& p) {
  PhysicsEvent e = EventOf(p.trigger ? PhysicsEvent::Type::TriggerExit : PhysicsEvent::Type::CollisionExit, p,
                           p.velocityA, p.velocityB);
  e.heardA = p.heardA;
  e.heardB = p.heardB;
  return e;
}

std::vector<PhysicsEvent> ContactTracker::Forget(ObjectId collider) {
  std::vector<PhysicsEvent> exits;
  for (auto it = pairs_.begin(); it != pairs_.end();) {
    if (it->second.idA != collider && it->second.idB != collider) {
      ++it;
      continue;
    }
    exits.push_back(ExitOf(it->second));
    exits.back().leaving = collider;
    it = pairs_.erase(it);
  }
  std::sort(exits.begin(), exits.end(), [](const PhysicsEvent& x, const PhysicsEvent& y) {
    return x.idA.Key() != y.idA.Key() ? x.idA.Key() < y.idA.Key() : x.idB.Key() < y.idB.Key();
  });
  return exits;
}

void ContactTracker::Heard(ObjectId a, ObjectId b, bool sideA) {
  auto it = pairs_.find(Key{a.Key(), b.Key()});
  if (it == pairs_.end()) return;
  (sideA ? it->second.heardA : it->second.heardB) = true;
}

}  // namespace engine::bullet
