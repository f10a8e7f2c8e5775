#include "platform/physics/bullet/EventDelivery.h"

#include "platform/core/CallLogged.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

#include <deque>

namespace engine::bullet {
namespace {

bool Live(const Ref<Collider>& ref) {
  const Collider* c = ref.Get();
  return c && c->IsActiveAndEnabled() && !c->IsPendingDestroy();
}

// Listener lists, one per level of nested delivery (a handler that switches a collider off has its exits
// delivered at once, inside the delivery that called it), kept so that steady steps allocate nothing. A
// deque: a deeper level added never moves the lists of the levels in use.
struct ListenerLists {
  std::deque<std::vector<Ref<Component>>> levels;
  std::size_t depth = 0;
};
ListenerLists& Lists() {
  static ListenerLists lists;  // main thread only
  return lists;
}

struct NestedDelivery {
  NestedDelivery() : level(Lists().depth < Lists().levels.size() ? Lists().levels[Lists().depth]
                                                                  : Lists().levels.emplace_back()) {
    ++Lists().depth;
  }
  ~NestedDelivery() { --Lists().depth; }
  std::vector<Ref<Component>>& level;
};

// The body a collider belonged to in the step, while it still holds it; else the collider's body now.
PhysicsBody* BodyOf(const Collider& c, ObjectId inStep) {
  if (!inStep) return nullptr;  // static in the step
  auto* body = static_cast<PhysicsBody*>(registry::Lookup(inStep));  // the id was a body's
  if (!body) return c.AttachedBody();  // its body is gone
  return body->IsActiveAndEnabled() && !body->IsPendingDestroy() ? body : c.AttachedBody();
}

// Taken before the first call, as handles: handlers may add or destroy components. A stay, sent every step,
// goes only to components that override its hook.
void Listeners(const Collider& c, PhysicsBody* body, bool stay, std::vector<Ref<Component>>& out) {
  out.clear();
  auto add = [&out, stay](const SceneObject& o) {
    for (const auto& comp : o.Components())
      if (!stay || comp->HearsTriggerStay()) out.emplace_back(comp.get());
  };
  add(c.Owner());
  if (body && &body->Owner() != &c.Owner()) add(body->Owner());
}

Collision MakeCollision(const PhysicsEvent& e, bool sideA, Collider& other) {
  Collision col;
  col.collider = &other;
  col.object = &other.Owner();
  col.body = BodyOf(other, sideA ? e.bodyB : e.bodyA);
  col.contacts = e.points;
  if (!sideA)
    for (ContactPoint& p : col.contacts) p.normal = -p.normal;
  col.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  return col;
}

}  // namespace

void DeliverEvents(const std::vector<PhysicsEvent>& events, ContactTracker& tracker, PhysicsScene* paths) {
  using T = PhysicsEvent::Type;
  if (events.empty()) return;
  NestedDelivery nested;
  std::vector<Ref<Component>>& listeners = nested.level;
  for (const PhysicsEvent& e : events) {
    const bool exit = e.type == T::TriggerExit || e.type == T::CollisionExit;
    if (paths && e.sweptBody && e.type == T::TriggerEnter && tracker.Tracks(e.idA, e.idB) &&
        !paths->Reach(e.sweptBody, e.fraction)) {
      tracker.Drop(e.idA, e.idB);  // past the contact that turned the body: never met
      continue;
    }
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider>& self = side == 0 ? e.a : e.b;
      const Ref<Collider>& other = side == 0 ? e.b : e.a;
      const ObjectId selfId = side == 0 ? e.idA : e.idB;
      // Only the side switched off (not destroyed) hears while it is not live itself.
      auto selfHears = [&] {
        const Collider* c = self.Get();
        return Live(self) || (exit && c && e.leaving == selfId && !c->IsPendingDestroy());
      };
      // An exit names the other side while it exists at all: it may be on its way out.
      auto otherOk = [&] { return exit ? other.Get() != nullptr : Live(other); };
      if (exit && !(side == 0 ? e.heardA : e.heardB)) continue;
      if (!exit && !tracker.Tracks(e.idA, e.idB)) break;  // ended (with its exit) by a handler meanwhile
      if (!selfHears() || !otherOk()) {
        if (exit) continue;
        break;
      }
      if (e.type == T::TriggerEnter || e.type == T::CollisionEnter) tracker.Heard(e.idA, e.idB, side == 0);
      const bool isCollision = e.type == T::CollisionEnter || e.type == T::CollisionExit;
      const Collision collision = isCollision ? MakeCollision(e, side == 0, *other) : Collision{};
      const bool switchedOff = !Live(self);
      Listeners(*self, BodyOf(*self, side == 0 ? e.bodyA : e.bodyB), e.type == T::TriggerStay, listeners);
      for (const Ref<Component>& target : listeners) {
        if (!selfHears() || !otherOk()) break;
        Component* c = target.Get();
        if (!c || c->IsPendingDestroy()) continue;
        if (switchedOff ? !c->Enabled() : !c->Owner().ActiveInHierarchy()) continue;
        Collider& o = *other;
        switch (e.type) {
          case T::TriggerEnter:
            CallLogged(HookOf(*c, "OnTriggerEnter"), [&] { c->OnTriggerEnter(o); });
            break;
          case T::TriggerStay:
            CallLogged(HookOf(*c, "OnTriggerStay"), [&] { c->OnTriggerStay(o); });
            break;
          case T::TriggerExit:
            CallLogged(HookOf(*c, "OnTriggerExit"), [&] { c->OnTriggerExit(o); });
            break;
          case T::CollisionEnter:
            CallLogged(HookOf(*c, "OnCollisionEnter"), [&] { c->OnCollisionEnter(collision); });
            break;
          case T::CollisionExit:
            CallLogged(HookOf(*c, "OnCollisionExit"), [&] { c->OnCollisionExit(collision); });
            break;
        }
      }
    }
  }
}

}  // namespace engine::bullet
