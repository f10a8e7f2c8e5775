#pragma once
// Hands trigger and collision events to the components of the objects involved: every component of the
// collider's object, and of its body's object when that is another one. Each call re-checks both colliders
// first, so a handler may destroy or deactivate either side (or anything else) safely: later calls about a
// side that is gone are skipped.
//
// Exits balance enters: a side hears an exit only if it heard the enter, and then it hears it even when the
// other side is being destroyed or switched off. A collider that is deactivated or disabled (not destroyed)
// hears the exits of its own pairs too, so counts of what is inside stay right across a switch off and on.
#include "platform/physics/bullet/ContactTracker.h"

#include <vector>

namespace engine::bullet {

// With `paths`, a swept body hears what it met on its path in order, standing where it met it, and no more
// of its path once a handler changed its motion (PhysicsScene::Reach).
void DeliverEvents(const std::vector<PhysicsEvent>& events, ContactTracker& tracker, PhysicsScene* paths = nullptr);

}  // namespace engine::bullet
