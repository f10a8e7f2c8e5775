#pragma once
// Hands a step's trigger and collision events to the components of the objects involved: every component of
// the collider's object, and of its body's object when that is another one. Each call re-checks both
// colliders first, so a handler may destroy or deactivate either side (or anything else) safely: later
// calls about a side that is gone are skipped.
#include "platform/physics/bullet/ContactTracker.h"

#include <vector>

namespace engine::bullet {

// `listeners` is scratch space the caller keeps between steps (delivery never nests).
void DeliverEvents(const std::vector<PhysicsEvent>& events, std::vector<Ref<Component>>& listeners);

}  // namespace engine::bullet
