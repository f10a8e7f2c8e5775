/*
 * Checks that the relay components turn physics notifications into events. Calling a relay's
 * OnTrigger or OnCollision method raises the matching event: the trigger relays pass on the object
 * that owns the other collider, while the collision relay passes the collision record. The
 * subscribers are lambdas that write to locals of the test, so what arrived can be compared at the
 * end.
 */
#include "bus/GenericCollisionEnter.h"
#include "bus/GenericTriggerEnter.h"
#include "bus/GenericTriggerStay.h"
#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The relays are driven here by calling the notifications the physics server would deliver.
TEST(TriggerRelays, PassTheOtherObjectOnAndIgnoreNotificationsWithoutSubscribers) {
  Runtime rt;
  SceneObject* volume = rt.CreateObject("break point");
  auto* enter = volume->AddComponent<GenericTriggerEnter>();
  auto* stay = volume->AddComponent<GenericTriggerStay>();
  SceneObject* ball = rt.CreateObject("ball");
  ball->SetActive(false);  // no physics server here; the collider only has to exist
  auto* collider = ball->AddComponent<SphereCollider>();

  enter->OnTriggerEnter(*collider);  // nobody listens: nothing happens
  stay->OnTriggerStay(*collider);

  // One list serves all three events, so the final comparison checks order as well as count; two
  // stay calls must give two entries.
  std::vector<std::string> seen;
  enter->TriggerEnterEvent.Subscribe([&](SceneObject* o) { seen.push_back("enter " + o->Name()); });
  enter->TriggerExitEvent.Subscribe([&](SceneObject* o) { seen.push_back("exit " + o->Name()); });
  stay->TriggerStayEvent.Subscribe([&](SceneObject* o) { seen.push_back("stay " + o->Name()); });
  enter->OnTriggerEnter(*collider);
  stay->OnTriggerStay(*collider);
  stay->OnTriggerStay(*collider);
  enter->OnTriggerExit(*collider);
  EXPECT_EQ(seen, (std::vector<std::string>{"enter ball", "stay ball", "stay ball", "exit ball"}));
}

TEST(TriggerRelays, CollisionRelayForwardsTheRecord) {
  Runtime rt;
  auto* relay = rt.CreateObject("slab")->AddComponent<GenericCollisionEnter>();
  int enters = 0, exits = 0;
  // Sums contacts rather than calls, so 2 from a single enter shows that the record arrived with
  // its contacts.
  relay->CollisionEnterEvent.Subscribe([&](const Collision& c) { enters += int(c.contacts.size()); });
  relay->CollisionExitEvent.Subscribe([&](const Collision&) { ++exits; });
  Collision record;
  record.contacts.resize(2);
  relay->OnCollisionEnter(record);
  relay->OnCollisionExit(record);
  EXPECT_EQ(enters, 2);
  EXPECT_EQ(exits, 1);
}

}  // namespace
