// Trigger and collision notifications: when they arrive, how often, to whom, and what handlers may do.
#include "physics_test_util.h"

#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"

#include <gtest/gtest.h>

using namespace engine;
using physics_test::Recorder;
using physics_test::Step;

namespace {

// A falling ball as the game makes it: a small trigger sphere that moves only vertically and bounces itself.
struct Bouncer : Component {
  ENGINE_COMPONENT(Bouncer)
 public:
  // Applied as an impulse, so the upward speed it gives is this value divided by the body's mass.
  float impulse = 3.0f;
  void OnTriggerEnter(Collider& other) override {
    // MakeRow gives this tag to its parts, so a ball that enters some untagged trigger volume
    // keeps falling.
    if (!other.Owner().CompareTag("Slab")) return;
    auto* body = GetComponent<PhysicsBody>();
    // The fall speed is cleared first so that each bounce starts at the same upward speed.
    // Otherwise the impulse would only be added to the downward velocity, and a fast ball could go
    // on through the part.
    body->SetVelocity(glm::vec3(0));
    body->AddForce({0, impulse, 0}, ForceMode::Impulse);
  }
};

// Builds the ball with a Recorder but no Bouncer; a test that wants bounces adds one itself. With
// `trigger` false the same ball is solid.
SceneObject* MakeFallingBall(Runtime& rt, const glm::vec3& at, bool trigger = true) {
  SceneObject* ball = rt.CreateObject("ball");
  ball->SetTag("Ball");
  ball->GetTransform().SetPosition(at);
  auto* sphere = ball->AddComponent<SphereCollider>();
  sphere->SetRadius(0.05f);
  sphere->SetTrigger(trigger);
  auto* body = ball->AddComponent<PhysicsBody>();
  // With x and z frozen the ball stays over the part or gap it was dropped above, so a test can
  // name the one part it may touch.
  body->SetConstraints(BodyConstraints::FreezePositionX | BodyConstraints::FreezePositionZ);
  ball->AddComponent<Recorder>();
  return ball;
}

// One row of a tower: 32 ring parts under `row`; `gaps` lists the parts left out.
SceneObject* MakeRow(Runtime& rt, SceneObject* parent, const std::vector<int>& gaps = {}) {
  SceneObject* row = rt.CreateObject("row", parent);
  // All parts share one mesh and differ only in their rotation.
  engine::MeshPtr mesh = physics_test::RingPartMesh();
  for (int i = 0; i < 32; ++i) {
    // A gap keeps its place in the ring, because names and angles follow the index and not the
    // number of parts made. Leaving out 7 opens the sector from 78.75 to 90 degrees.
    if (std::find(gaps.begin(), gaps.end(), i) != gaps.end()) continue;
    SceneObject* part = rt.CreateObject("part " + std::to_string(i), row);
    part->SetTag("Slab");
    // The angle is local, so turning the tower or the row carries the whole ring along. 32 parts
    // of 11.25 degrees close the full 360.
    part->GetTransform().SetLocalEulerAngles({0, 11.25f * float(i), 0});
    part->AddComponent<MeshCollider>()->SetMesh(mesh);
    part->AddComponent<Recorder>();
  }
  return row;
}

// A solid ball over a floor box (10 x 1 x 10 at the origin), both recording what they hear.
struct FloorScene {
  // Tests unpack this struct with structured bindings, which go by position: reordering the fields
  // would silently swap the two logs.
  SceneObject* floor;
  Recorder* floorLog;
  SceneObject* ball;
  PhysicsBody* body;
  Recorder* ballLog;
};
// The floor has no body and is therefore static. Its top lies at y = 0.5, so the ball first falls
// height - radius - 0.5: 1.25 for height 2 and radius 0.25, and nothing for 0.7 and 0.2.
FloorScene BallOverFloor(Runtime& rt, float height, float radius) {
  FloorScene s{};
  s.floor = rt.CreateObject("floor");
  s.floor->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
  s.floorLog = s.floor->AddComponent<Recorder>();
  s.ball = rt.CreateObject("ball");
  s.ball->GetTransform().SetPosition({0, height, 0});
  s.ball->AddComponent<SphereCollider>()->SetRadius(radius);
  s.body = s.ball->AddComponent<PhysicsBody>();
  s.ballLog = s.ball->AddComponent<Recorder>();
  return s;
}

// Middle of part `i` of a row at the origin (ring radius 1 at mid width).
glm::vec3 OverPart(int i, float y) {
  // The half step moves from the part's edge to its middle: part 5 gives 11.25 * 5.5 = 61.875
  // degrees. Sine goes to x and cosine to z, as in RingPartMesh, so angle 0 points along +z.
  const float a = glm::radians(11.25f * (float(i) + 0.5f));
  return {std::sin(a), y, std::cos(a)};
}

}  // namespace

TEST(PhysicsTriggers, FallingBallGetsOneEnterPerBounceOnARingPart) {
  Runtime rt;
  InstallPhysics(rt);
  SceneObject* tower = rt.CreateObject("tower");
  tower->GetTransform().SetEulerAngles({0, 30, 0});  // parts are found where their turned parents put them
  SceneObject* row = MakeRow(rt, tower);
  // The point is worked out in the unturned ring and then carried through the tower's 30 degrees,
  // which keeps it over part 5. The part's top is at 0.1 and the ball's radius is 0.05, so it
  // drops 0.45 before the first touch.
  SceneObject* ball = MakeFallingBall(rt, tower->GetTransform().TransformPoint(OverPart(5, 0.6f)));
  ball->AddComponent<Bouncer>();
  auto* log = ball->GetComponent<Recorder>();

  // 200 steps in 4 s means a fixed step of 0.02 s; the other step counts here can be read the same
  // way.
  Step(rt, 200);  // 4 s: several bounces

  const std::vector<int64_t> enters = log->Steps("trigger enter");
  // An assert, because with fewer than two enters the loop below would compare nothing and pass.
  ASSERT_GE(enters.size(), 3u);
  for (std::size_t i = 1; i < enters.size(); ++i)
    EXPECT_GT(enters[i] - enters[i - 1], 10) << "one enter per touch, not one per step of the touch";
  // At radius 1 the middle of a part is about 0.098 from either side edge, more than the ball's
  // 0.05 radius, so a correct overlap test cannot reach the neighbours.
  EXPECT_EQ(log->Count("trigger enter"), log->Count("trigger enter", "part 5")) << "only the part under it";
  // The run may stop in the middle of a touch, when the last enter has no exit yet.
  EXPECT_NEAR(log->Count("trigger exit"), log->Count("trigger enter"), 1);
  EXPECT_GT(ball->GetTransform().Position().y, 0.0f) << "the ball bounced instead of falling through";

  // The part hears of every touch as well.
  auto* partLog = row->GetTransform().Find("part 5")->Owner().GetComponent<Recorder>();
  EXPECT_EQ(partLog->Count("trigger enter", "ball"), log->Count("trigger enter"));
}

TEST(PhysicsTriggers, BreakPointUnderARowReportsAPassingBallOnce) {
  for (bool triggerBall : {true, false}) {
    SCOPED_TRACE(triggerBall ? "trigger ball" : "solid ball");
    Runtime rt;
    InstallPhysics(rt);
    SceneObject* tower = rt.CreateObject("tower");
    // The gap at part 7 matches OverPart(7, ...) below; the two numbers have to change together.
    SceneObject* row = MakeRow(rt, tower, {7});
    SceneObject* breakPoint = rt.CreateObject("break point", row);
    // The volume spans y from -0.5 to -0.3, clear of the parts, which end at -0.1. Its 3.2 width
    // covers the ring's outer diameter of 3, so a ball falling through any gap would meet it.
    breakPoint->GetTransform().SetLocalPosition({0, -0.4f, 0});
    auto* volume = breakPoint->AddComponent<BoxCollider>();
    volume->SetSize({3.2f, 0.2f, 3.2f});
    volume->SetTrigger(true);
    auto* breakLog = breakPoint->AddComponent<Recorder>();
    SceneObject* ball = MakeFallingBall(rt, OverPart(7, 0.5f), triggerBall);

    Step(rt, 75);  // falls through the gap, through the break point and on below

    // The total and the count for the ball are both 1, so nothing else, such as a part of the row,
    // was reported to the volume.
    EXPECT_EQ(breakLog->Count("trigger enter"), 1);
    EXPECT_EQ(breakLog->Count("trigger enter", "ball"), 1);
    EXPECT_EQ(breakLog->Count("trigger exit", "ball"), 1);
    EXPECT_EQ(ball->GetComponent<Recorder>()->Count("trigger enter", "break point"), 1);
    EXPECT_EQ(ball->GetComponent<Recorder>()->Count("trigger enter"), 1) << "no part was touched";
    // Well below the volume's bottom at -0.5: a trigger must not hold up the solid ball either.
    EXPECT_LT(ball->GetTransform().Position().y, -1.0f);
  }
}

TEST(PhysicsTriggers, KinematicTriggerBoxInAStaticTriggerVolumeStaysEveryStep) {
  Runtime rt;
  InstallPhysics(rt);
  SceneObject* slot = rt.CreateObject("slot");
  auto* volume = slot->AddComponent<BoxCollider>();
  volume->SetSize({1, 1, 1});
  // The slot has no body and is static. The pair is reported only because the other box has a
  // kinematic body; two static triggers stay silent, as the pairing table below checks.
  volume->SetTrigger(true);
  auto* slotLog = slot->AddComponent<Recorder>();

  SceneObject* ball = rt.CreateObject("table ball");
  ball->GetTransform().SetPosition({0.1f, 0, 0});
  auto* box = ball->AddComponent<BoxCollider>();
  box->SetSize({0.3f, 0.3f, 0.3f});
  box->SetTrigger(true);
  auto* body = ball->AddComponent<PhysicsBody>();
  // Neither gravity nor contacts move the box, so the overlap is the same on each step and a
  // missing stay can only come from the notifications.
  body->SetUseGravity(false);
  body->SetKinematic(true);
  auto* ballLog = ball->AddComponent<Recorder>();

  const int steps = 250;  // 5 s: long past the point where resting bodies would fall asleep
  Step(rt, steps);

  // Comparing the whole list checks two things at once: there was one enter, and it came on the
  // first step.
  EXPECT_EQ(slotLog->Steps("trigger enter"), std::vector<int64_t>{1});
  EXPECT_EQ(slotLog->Count("trigger stay", "table ball"), steps) << "a stay on every step, the enter's too";
  EXPECT_EQ(ballLog->Count("trigger stay", "slot"), steps);
  EXPECT_EQ(slotLog->Count("trigger exit"), 0);
  EXPECT_NEAR(ball->GetTransform().Position().x, 0.1f, 1e-6f) << "a kinematic body does not move by itself";

  // Carried out of the volume by a script (as the game's tweens do), it leaves once.
  ball->GetTransform().SetPosition({3, 0, 0});
  // At x = 3 the box begins at 2.85, far outside the volume's edge at 0.5. The further steps would
  // show a repeated exit.
  Step(rt, 5);
  EXPECT_EQ(slotLog->Count("trigger exit", "table ball"), 1);
  // The step that finds the box gone delivers an exit and no stay, so the total remains 250.
  EXPECT_EQ(slotLog->Count("trigger stay"), steps);
}

TEST(PhysicsTriggers, EnterArrivesOnTheStepAColliderIsCreatedActivatedOrMadeATrigger) {
  // Four ways in which an overlap can begin although nothing moves.
  enum class How { Created, Activated, MadeTrigger, Reenabled };
  for (How how : {How::Created, How::Activated, How::MadeTrigger, How::Reenabled}) {
    SCOPED_TRACE(int(how));
    Runtime rt;
    InstallPhysics(rt);
    // A static solid block, and a kinematic body inside it.
    SceneObject* block = rt.CreateObject("block");
    block->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    auto* blockLog = block->AddComponent<Recorder>();
    SceneObject* mover = rt.CreateObject("mover");
    // The body exists from the start in every case, so only the collider's state changes later.
    mover->AddComponent<PhysicsBody>()->SetKinematic(true);
    auto* moverLog = mover->AddComponent<Recorder>();
    BoxCollider* box = nullptr;
    // For Created the mover has no collider yet and `box` stays null until the switch below fills
    // it in.
    if (how != How::Created) {
      box = mover->AddComponent<BoxCollider>();
      box->SetSize({0.5f, 0.5f, 0.5f});
      // MadeTrigger starts as a kinematic solid, which a static solid ignores; the others are
      // triggers already and are kept quiet by being switched off.
      box->SetTrigger(how != How::MadeTrigger);
      if (how == How::Activated) mover->SetActive(false);
      if (how == How::Reenabled) box->SetEnabled(false);
    }
    // Three silent steps put the change between steps 3 and 4, so the expected numbers below start
    // at 4.
    Step(rt, 3);
    ASSERT_EQ(blockLog->events.size(), 0u) << "nothing overlaps yet (a kinematic solid meets no static solid)";

    switch (how) {
      case How::Created:
        box = mover->AddComponent<BoxCollider>();
        box->SetSize({0.5f, 0.5f, 0.5f});
        box->SetTrigger(true);
        break;
      case How::Activated:
        mover->SetActive(true);
        break;
      case How::MadeTrigger:
        box->SetTrigger(true);
        break;
      case How::Reenabled:
        box->SetEnabled(true);
        break;
    }
    Step(rt, 2);
    // Exactly step 4: an enter that came one step late would give {5}, and one repeated on the
    // next step {4, 5}.
    EXPECT_EQ(blockLog->Steps("trigger enter", "mover"), std::vector<int64_t>{4});
    EXPECT_EQ(moverLog->Steps("trigger enter", "block"), std::vector<int64_t>{4});
    EXPECT_EQ(blockLog->Steps("trigger stay", "mover"), (std::vector<int64_t>{4, 5}));
  }
}

TEST(PhysicsTriggers, PairingFollowsTheUsualRules) {
  enum Body { None, Kinematic, Dynamic };
  // One pairing to try. Sides a and b are built alike apart from their body and trigger flag, and
  // both must hear the same kind of notification.
  struct Case {
    const char* name;
    Body bodyA;
    bool triggerA;
    Body bodyB;
    bool triggerB;
    const char* expected;  // the first notification the pair gets, or "" for none
  };
  const Case cases[] = {
      {"static trigger, static solid", None, true, None, false, ""},
      {"static trigger, static trigger", None, true, None, true, ""},
      {"static trigger, kinematic solid", None, true, Kinematic, false, "trigger enter"},
      {"kinematic trigger, kinematic trigger", Kinematic, true, Kinematic, true, "trigger enter"},
      {"kinematic solid, static solid", Kinematic, false, None, false, ""},
      {"kinematic solid, kinematic solid", Kinematic, false, Kinematic, false, ""},
      {"dynamic solid, static solid", Dynamic, false, None, false, "collision enter"},
      {"dynamic solid, kinematic solid", Dynamic, false, Kinematic, false, "collision enter"},
      {"dynamic trigger, static solid", Dynamic, true, None, false, "trigger enter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime rt;
    InstallPhysics(rt);
    Recorder* logs[2];
    for (int side = 0; side < 2; ++side) {
      SceneObject* o = rt.CreateObject(side == 0 ? "a" : "b");
      // The centres are 0.45 apart and no size is set, so the overlap relies on the collider's
      // default size being taller than that.
      o->GetTransform().SetPosition({0, side == 0 ? 0.0f : -0.45f, 0});
      auto* box = o->AddComponent<BoxCollider>();
      box->SetTrigger(side == 0 ? c.triggerA : c.triggerB);
      const Body body = side == 0 ? c.bodyA : c.bodyB;
      if (body != None) {
        auto* b = o->AddComponent<PhysicsBody>();
        b->SetKinematic(body == Kinematic);
        // Without gravity a dynamic side does not start to fall, so the pair begins in the pose
        // given above.
        b->SetUseGravity(false);
      }
      logs[side] = o->AddComponent<Recorder>();
    }
    Step(rt, 2);
    for (Recorder* log : logs) {
      if (*c.expected == 0) {
        // The streamed text is evaluated only when the check fails, which is when the list has a
        // first element, so front() is never called on an empty list.
        EXPECT_TRUE(log->events.empty()) << log->events.front().what;
      } else {
        // An assert, since the two lines below read front() and need at least one event.
        ASSERT_FALSE(log->events.empty());
        EXPECT_EQ(log->events.front().what, c.expected);
        EXPECT_EQ(log->events.front().step, 1);
      }
    }
  }
}

TEST(PhysicsTriggers, CollisionReportNamesTheOtherSideAndHowItWasHit) {
  Runtime rt;
  InstallPhysics(rt);
  auto [floor, floorLog, ball, body, ballLog] = BallOverFloor(rt, 2, 0.25f);

  // 2 s covers the fall of 1.25 and a long rest afterwards, in which a contact that flickered
  // would show up as further enters.
  Step(rt, 100);

  ASSERT_EQ(ballLog->Count("collision enter", "floor"), 1) << "resting on the floor is one long contact";
  EXPECT_EQ(ballLog->Count("collision exit"), 0);
  // Recorder fills lastCollision on enter only, so with one enter counted these values describe
  // the landing and not the later rest.
  const Collision& hit = ballLog->lastCollision;
  EXPECT_EQ(hit.object.Get(), floor);
  EXPECT_FALSE(hit.body) << "the floor is static";
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_GT(hit.contacts[0].normal.y, 0.9f) << "from the floor towards the ball";
  // The floor box is 1 high and centred at the origin, so the contact lies at its top, y = 0.5.
  EXPECT_NEAR(hit.contacts[0].point.y, 0.5f, 0.05f);
  // The velocity is that of the other side relative to the ball: a still floor minus a falling
  // ball gives a positive y.
  EXPECT_GT(hit.relativeVelocity.y, 3.0f) << "the floor comes up at the falling ball";
  // The same contact seen from the floor: here the other side has a body, and the normal points
  // the opposite way.
  EXPECT_EQ(floorLog->lastCollision.body.Get(), body);
  EXPECT_LT(floorLog->lastCollision.contacts[0].normal.y, -0.9f);
  // Floor top 0.5 plus radius 0.25.
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.75f, 0.03f) << "it rests on the floor";

  // VelocityChange does not depend on mass. The ball leaves at about 8 units per second and has
  // 0.2 s to clear the floor.
  body->AddForce({0, 8, 0}, ForceMode::VelocityChange);
  Step(rt, 10);
  EXPECT_EQ(ballLog->Count("collision exit", "floor"), 1);
}

TEST(PhysicsTriggers, HandlersMayDestroyOrDeactivateEitherSide) {
  Runtime rt;
  InstallPhysics(rt);
  // Four trigger volumes that the ball overlaps from the first step.
  std::vector<SceneObject*> volumes;
  for (const char* name : {"v1", "v2", "v3", "v4"}) {
    SceneObject* v = rt.CreateObject(name);
    auto* box = v->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetTrigger(true);
    v->AddComponent<Recorder>();
    volumes.push_back(v);
  }
  // The ball is solid and stays at the origin, inside all four volumes, so one step has four
  // enters to deliver. That leaves notifications pending while the handler changes the world.
  SceneObject* ball = rt.CreateObject("ball");
  ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
  ball->AddComponent<PhysicsBody>()->SetUseGravity(false);
  auto* ballLog = ball->AddComponent<Recorder>();

  // Whichever volume the ball meets first: destroy v1 and v2's collider, switch v3's collider off.
  ballLog->onEvent = [&](Recorder&, const physics_test::Event& e, Collider&) {
    // Recorder stores the event before it calls the handler, so a size of 1 marks the very first
    // one and the changes below run once.
    if (e.what != "trigger enter" || ballLog->events.size() != 1) return;
    rt.Destroy(volumes[0]);
    // Only the collider goes. v2's object and its Recorder live on, so the log can still be read
    // afterwards.
    rt.Destroy(volumes[1]->GetComponent<BoxCollider>());
    volumes[2]->GetComponent<BoxCollider>()->SetEnabled(false);  // leaves the world at once
  };
  Step(rt);

  // v1's object is gone now; the others are still there.
  const std::string first = ballLog->events.front().other;
  const char* names[] = {"v1", "v2", "v3", "v4"};
  for (int i = 0; i < 4; ++i) {
    const std::string name = names[i];
    // v4 is never touched, and the first volume was already reported when the changes were made.
    // The others must lose their enter although they overlapped at the start of the step.
    const int expected = (name == "v4" || name == first) ? 1 : 0;
    EXPECT_EQ(ballLog->Count("trigger enter", name), expected) << name;
    // volumes[0] points to a destroyed object and must not be used. The first volume is left out
    // because its own enter may come before or after the ball's handler runs.
    if (i > 0 && name != first) {
      EXPECT_EQ(volumes[std::size_t(i)]->GetComponent<Recorder>()->Count("trigger enter"), expected) << name;
    }
  }

  Step(rt, 3);  // the destroyed ones are gone; nothing stale is delivered, one exit balances the one enter
  // If v4 came first, the ball never entered the three removed volumes, so no exit is due and v4
  // still holds it. Otherwise the first volume was one of the removed ones and owes its exit.
  EXPECT_EQ(ballLog->Count("trigger exit"), first == "v4" ? 0 : 1);
  EXPECT_EQ(ballLog->Count("trigger exit", first), first == "v4" ? 0 : 1);
  // One stay for each of the four steps so far, the enter's step included.
  EXPECT_EQ(ballLog->Count("trigger stay", "v4"), 4);
  // Even if v2 or v3 was the first volume, it was removed during its enter, before a stay could
  // follow.
  EXPECT_EQ(ballLog->Count("trigger stay", "v2") + ballLog->Count("trigger stay", "v3"), 0);

  // A handler that deactivates its own object ends that object's notifications for the step; both sides hear
  // the exit of the overlap that ended.
  int staysAfter = 0;
  // Replaces the earlier handler, which had nothing left to do.
  ballLog->onEvent = [&](Recorder&, const physics_test::Event& e, Collider&) {
    if (e.what == "trigger stay") {
      ++staysAfter;
      ball->SetActive(false);
    }
  };
  // This pointer stays valid because v4 is the one volume that was left alone.
  auto* v4Log = volumes[3]->GetComponent<Recorder>();
  const int v4Stays = v4Log->Count("trigger stay");
  Step(rt, 3);
  EXPECT_EQ(staysAfter, 1);
  EXPECT_EQ(v4Log->Count("trigger exit", "ball"), 1);
  EXPECT_EQ(ballLog->Count("trigger exit", "v4"), 1);
  // In the step in which the ball switches itself off, v4 may hear its stay before or after the
  // ball does, so one more stay is allowed but not required.
  EXPECT_LE(v4Log->Count("trigger stay"), v4Stays + 1);
}

TEST(PhysicsTriggers, ObjectsBeingDestroyedHearNothing) {
  Runtime rt;
  InstallPhysics(rt);
  SceneObject* volume = rt.CreateObject("volume");
  auto* box = volume->AddComponent<BoxCollider>();
  box->SetTrigger(true);
  auto* volumeLog = volume->AddComponent<Recorder>();
  SceneObject* ball = rt.CreateObject("ball");
  ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
  ball->AddComponent<PhysicsBody>()->SetUseGravity(false);
  ball->AddComponent<Recorder>();
  Step(rt, 2);
  // The step of the enter has a stay too, so two steps give two.
  ASSERT_EQ(volumeLog->Count("trigger stay", "ball"), 2);

  // Destroyed during a frame with several fixed steps: the later steps of that frame deliver nothing but the
  // one exit that ends the overlap for the volume.
  rt.Destroy(ball);
  // At a fixed step of 0.02 s, a frame of 0.1 s has room for about five steps, so the destroyed
  // ball is met by more than one step in the same frame.
  rt.StepFrame(0.1f);
  EXPECT_EQ(volumeLog->Count("trigger stay", "ball"), 2);
  EXPECT_EQ(volumeLog->Count("trigger exit", "ball"), 1);
  // Further frames must not repeat the exit once the ball is really gone.
  Step(rt, 2);
  EXPECT_EQ(volumeLog->Count("trigger exit"), 1);
}

TEST(PhysicsTriggers, CollidersOnChildObjectsReportToTheirBodysObjectToo) {
  Runtime rt;
  InstallPhysics(rt);
  SceneObject* volume = rt.CreateObject("volume");
  auto* box = volume->AddComponent<BoxCollider>();
  box->SetSize({4, 1, 4});
  box->SetTrigger(true);
  SceneObject* ball = rt.CreateObject("ball");
  ball->GetTransform().SetPosition({0, 3, 0});
  // The ball object has no collider of its own, so whatever its Recorder hears must have come
  // through the child.
  ball->AddComponent<PhysicsBody>();
  auto* bodyLog = ball->AddComponent<Recorder>();
  SceneObject* model = rt.CreateObject("model", ball);
  // The sphere starts at y = 2 with its bottom at 1.8, and the volume's top is at 0.5: it has to
  // fall 1.3 before it can enter.
  model->GetTransform().SetLocalPosition({0, -1, 0});
  model->AddComponent<SphereCollider>()->SetRadius(0.2f);
  auto* modelLog = model->AddComponent<Recorder>();

  Step(rt, 50);
  EXPECT_EQ(modelLog->Count("trigger enter", "volume"), 1);
  EXPECT_EQ(bodyLog->Count("trigger enter", "volume"), 1);
  // An enter in the first steps would mean that the collider was not at its place above the volume
  // when the fall began.
  EXPECT_GT(modelLog->Steps("trigger enter").front(), 5) << "the child collider fell with its body";
}

TEST(PhysicsTriggers, ATriggerOverlapNeedsTheShapesToReallyMeet) {
  // Bullet already reports shapes a little apart; a trigger must not fire for those.
  for (float gap : {0.015f, 0.005f, -0.005f}) {
    SCOPED_TRACE(gap);
    Runtime rt;
    InstallPhysics(rt);
    SceneObject* part = rt.CreateObject("part");
    part->AddComponent<MeshCollider>()->SetMesh(physics_test::RingPartMesh(0.5f, 1.5f, 0.2f));
    SceneObject* box = rt.CreateObject("box");
    // Half the part's height is 0.1 and half the box's is 0.25, so the box's top lies at -0.1 -
    // gap. A negative gap pushes it into the part.
    box->GetTransform().SetPosition(OverPart(0, -0.1f - 0.25f - gap));  // under the part
    box->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    SceneObject* ball = rt.CreateObject("ball");
    ball->GetTransform().SetPosition(OverPart(0, 0.1f + 0.05f + gap));  // on top of it
    for (SceneObject* o : {ball, box}) {
      auto* body = o->AddComponent<PhysicsBody>();
      // Kinematic bodies hold the exact distance; under gravity the ball would sink into the part
      // and the gap would be lost.
      body->SetKinematic(true);
      o->AddComponent<Recorder>();
    }
    ball->AddComponent<SphereCollider>()->SetRadius(0.05f);
    ball->GetComponent<SphereCollider>()->SetTrigger(true);
    box->GetComponent<BoxCollider>()->SetTrigger(true);
    Step(rt, 3);
    // Ball and box test the mesh from above and from below, with a round shape and a flat one, so
    // neither may rely on a margin of its own.
    EXPECT_EQ(ball->GetComponent<Recorder>()->Count("trigger enter", "part"), gap < 0 ? 1 : 0);
    EXPECT_EQ(box->GetComponent<Recorder>()->Count("trigger enter", "part"), gap < 0 ? 1 : 0);
  }
}

TEST(PhysicsTriggers, SwitchingEitherSideOffAndOnKeepsEntersAndExitsBalanced) {
  // A ball at rest inside a trigger volume; one side is switched off (object or collider), stepped, switched
  // on again, then the ball leaves. Every side hears as many exits as enters, each at the moment it happened.
  enum class Side { Ball, Volume };
  enum class How { Deactivate, DisableCollider };
  // One way to interrupt the overlap: which side is switched off, and whether by its object or by
  // its collider.
  struct Case {
    Side side;
    How how;
  };
  const Case cases[] = {{Side::Ball, How::Deactivate},
                        {Side::Ball, How::DisableCollider},
                        {Side::Volume, How::Deactivate},
                        {Side::Volume, How::DisableCollider}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.side == Side::Ball ? "ball" : "volume")
                                    << (c.how == How::Deactivate ? " deactivated" : " collider disabled"));
    Runtime rt;
    InstallPhysics(rt);
    SceneObject* volume = rt.CreateObject("volume");
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize({2, 2, 2});
    box->SetTrigger(true);
    auto* volumeLog = volume->AddComponent<Recorder>();
    SceneObject* ball = rt.CreateObject("ball");
    ball->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* body = ball->AddComponent<PhysicsBody>();
    // Without gravity the ball rests inside the volume until the test gives it a velocity, so each
    // earlier enter or exit comes from the switching alone.
    body->SetUseGravity(false);
    auto* ballLog = ball->AddComponent<Recorder>();
    Step(rt, 2);

    SceneObject* target = c.side == Side::Ball ? ball : volume;
    // Looking up the base class Collider finds the ball's sphere as well as the volume's box, so
    // one lambda serves all four cases.
    auto switchTo = [&](bool on) {
      if (c.how == How::Deactivate)
        target->SetActive(on);
      else
        target->GetComponent<Collider>()->SetEnabled(on);
    };
    // There is no step between this call and the two checks, so the exits must be delivered from
    // inside it, to the side that has just gone inactive as well.
    switchTo(false);
    // The exit arrives as the side switches off, to both sides: each heard the enter.
    EXPECT_EQ(volumeLog->Count("trigger exit", "ball"), 1);
    EXPECT_EQ(ballLog->Count("trigger exit", "volume"), 1);
    // Steps with one side off must add nothing; an extra enter or exit here would upset the counts
    // taken after switching back on.
    Step(rt, 2);
    switchTo(true);
    Step(rt, 2);
    for (Recorder* log : {volumeLog, ballLog}) {
      EXPECT_EQ(log->Count("trigger enter"), 2);
      EXPECT_EQ(log->Count("trigger exit"), 1) << "inside again";
    }
    // 10 units per second for 10 steps of 0.02 s moves the ball 2 up; it is outside after 1.2, the
    // volume's half height plus the radius.
    body->SetVelocity({0, 10, 0});  // leaves the volume
    Step(rt, 10);
    for (Recorder* log : {volumeLog, ballLog}) {
      EXPECT_EQ(log->Count("trigger enter"), 2);
      EXPECT_EQ(log->Count("trigger exit"), 2);
    }
  }
}

TEST(PhysicsTriggers, SolidContactsEndWithAnExitWhenASideIsDestroyed) {
  Runtime rt;
  InstallPhysics(rt);
  // The ball's bottom starts exactly at the floor's top (0.7 - 0.2 = 0.5), so it settles without a
  // real fall that might bounce and add enters.
  auto [floor, floorLog, ball, body, ballLog] = BallOverFloor(rt, 0.7f, 0.2f);
  Step(rt, 30);
  ASSERT_EQ(floorLog->Count("collision enter", "ball"), 1);
  rt.Destroy(ball);
  // From here on `ball`, `body` and `ballLog` refer to destroyed objects; only the floor's log may
  // still be read.
  Step(rt, 3);
  EXPECT_EQ(floorLog->Count("collision exit", "ball"), 1) << "the floor no longer counts the ball on it";
}
