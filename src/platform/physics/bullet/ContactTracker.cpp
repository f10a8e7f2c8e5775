#include "platform/physics/bullet/ContactTracker.h"

#include "platform/physics/Collider.h"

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
    if (kindChanged)
      events.push_back(
          {p.trigger ? T::TriggerExit : T::CollisionExit, p.a, p.b, p.idA, p.idB, {}, p.velocityA, p.velocityB});
    if (fresh || kindChanged) {
      p.a = ra->collider;
      p.b = rb->collider;
      p.idA = ra->id;
      p.idB = rb->id;
      events.push_back({c.trigger ? T::TriggerEnter : T::CollisionEnter, p.a, p.b, p.idA, p.idB, std::move(c.points),
                        c.velocityA, c.velocityB});
    }
    // Every step of an overlap has its stay, the first one too (after its enter).
    if (c.trigger) events.push_back({T::TriggerStay, p.a, p.b, p.idA, p.idB, {}, c.velocityA, c.velocityB});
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
    events.push_back(
        {p.trigger ? T::TriggerExit : T::CollisionExit, p.a, p.b, p.idA, p.idB, {}, p.velocityA, p.velocityB});
    it = pairs_.erase(it);
  }
  // Kind and pair identify an event, so a plain sort is as repeatable as a stable one (which allocates).
  std::sort(events.begin(), events.end(), [](const PhysicsEvent& x, const PhysicsEvent& y) {
    if (x.type != y.type) return x.type < y.type;
    if (x.idA.Key() != y.idA.Key()) return x.idA.Key() < y.idA.Key();
    return x.idB.Key() < y.idB.Key();
  });
}

void ContactTracker::Forget(ObjectId collider) {
  std::erase_if(pairs_, [&](const auto& e) { return e.second.idA == collider || e.second.idB == collider; });
}

}  // namespace engine::bullet
