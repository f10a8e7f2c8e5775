#include "platform/physics/bullet/EventDelivery.h"

#include "platform/core/Guarded.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"

namespace engine::bullet {
namespace {

bool Live(const Ref<Collider>& ref) {
  const Collider* c = ref.Get();
  return c && c->IsActiveAndEnabled() && !c->IsPendingDestroy();
}

// Taken before the first call, as handles: handlers may add or destroy components.
void Listeners(const Collider& c, std::vector<Ref<Component>>& out) {
  out.clear();
  auto add = [&out](const SceneObject& o) {
    for (const auto& comp : o.Components()) out.emplace_back(comp.get());
  };
  add(c.Owner());
  if (PhysicsBody* body = c.AttachedBody(); body && &body->Owner() != &c.Owner()) add(body->Owner());
}

Collision MakeCollision(const PhysicsEvent& e, bool sideA, Collider& other) {
  Collision col;
  col.collider = &other;
  col.object = &other.Owner();
  col.body = other.AttachedBody();
  col.contacts = e.points;
  if (!sideA)
    for (ContactPoint& p : col.contacts) p.normal = -p.normal;
  col.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  return col;
}

}  // namespace

void DeliverEvents(const std::vector<PhysicsEvent>& events, std::vector<Ref<Component>>& listeners) {
  using T = PhysicsEvent::Type;
  for (const PhysicsEvent& e : events) {
    for (int side = 0; side < 2; ++side) {
      const Ref<Collider>& self = side == 0 ? e.a : e.b;
      const Ref<Collider>& other = side == 0 ? e.b : e.a;
      if (!Live(self) || !Live(other)) break;
      const bool isCollision = e.type == T::CollisionEnter || e.type == T::CollisionExit;
      const Collision collision = isCollision ? MakeCollision(e, side == 0, *other) : Collision{};
      Listeners(*self, listeners);
      for (const Ref<Component>& target : listeners) {
        if (!Live(self) || !Live(other)) break;
        Component* c = target.Get();
        if (!c || c->IsPendingDestroy() || !c->Owner().ActiveInHierarchy()) continue;
        Collider& o = *other;
        switch (e.type) {
          case T::TriggerEnter:
            CallGuarded(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(o); });
            break;
          case T::TriggerStay:
            CallGuarded(*c, "OnTriggerStay", [&] { c->OnTriggerStay(o); });
            break;
          case T::TriggerExit:
            CallGuarded(*c, "OnTriggerExit", [&] { c->OnTriggerExit(o); });
            break;
          case T::CollisionEnter:
            CallGuarded(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
            break;
          case T::CollisionExit:
            CallGuarded(*c, "OnCollisionExit", [&] { c->OnCollisionExit(collision); });
            break;
        }
      }
    }
  }
}

}  // namespace engine::bullet
