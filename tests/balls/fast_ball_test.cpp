// Fast balls onto a solid row: at every speed the game can make and every phase of the physics step, the ball
// bounces on the row where it touches it, and the row's break point (just under it) stays armed.
#include "balls/BallController.h"
#include "balls/BallData_Asset.h"
#include "balls/BallHealth.h"
#include "balls/BallSpawnManager.h"
#include "bus/GenericTriggerEnter.h"
#include "bus/Tags.h"
#include "platform/core/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "scenes/balls/BallScene.h"
#include "run_until.h"
#include "tower/Slab_Break_Point.h"
#include "support/tower_world.h"

#include <cmath>
#include <sstream>

using namespace engine;

namespace {

using balltest::kFrame;

struct FastBall : ::testing::Test, towertest::TowerWorld {
  FastBall() {
    StaticEvents::WinEvent.Subscribe([](float) {});
    StaticEvents::LoseEvent.Subscribe([](float) {});
  }
  ~FastBall() override {
    StaticEvents::WinEvent.Clear();
    StaticEvents::LoseEvent.Clear();
  }
  BallData_Asset ballData;
  scenes::BallSceneParts balls;
};

struct Outcome {
  bool bounced = false;      // the ball turned back up from the row
  bool touched = false;      // the ball heard a part of the row
  bool released = false;     // the row's break point heard the ball
  float bounceGap = 0;       // how far above the row's top the ball's underside was when it bounced
};

TEST_F(FastBall, BouncesWhereItTouchesAndNeverOpensTheRowItBouncedOn) {
  // Two rows without gaps; the top one is solid all round and never breaks.
  BuildTower(towertest::Record(2, 4, 0, 1, 1, 0, 0, 0, 100));
  balls = scenes::BuildBallScene(rt, ballData, data.setting);
  rt.StepFrame(kFrame);
  SceneObject* row = Rows().front();
  auto* breakPoint = row->GetComponentInChildren<Slab_Break_Point>();
  ASSERT_NE(breakPoint, nullptr);
  for (SlabHealth* slab : towertest::SlabsOf(*row)) slab->SetTotalHealth(1000000);
  // The break point is kept from acting (the row stays for every case); what it heard is what would open it.
  breakPoint->Stop = true;
  int boxEnters = 0;
  breakPoint->Owner().GetComponent<GenericTriggerEnter>()->TriggerEnterEvent.Subscribe(
      [&](SceneObject* other) { boxEnters += other->CompareTag(Tags::Ball); });

  RaycastHit top;
  ASSERT_TRUE(Physics::Raycast(Ray{{0, row->GetTransform().Position().y + 1, scenes::kDropDepth}, {0, -1, 0}}, top));
  const float rowTop = top.point.y;
  ASSERT_NEAR(rowTop, row->GetTransform().Position().y + 0.26f, 0.1f);

  int bad = 0;
  std::ostringstream cases;
  const float step = 0.02f;
  for (float speed = 15; speed <= 50; speed += 2.5f)
    for (int phase = 0; phase < 10; ++phase) {
      // The ball starts a fraction of one step's travel above a point just over the row.
      const float start = rowTop + 0.15f + speed * step * float(phase) / 10.0f;
      StaticEvents::BallEvents.CreateBallEvent.Raise({0, start + 5, scenes::kDropDepth}, 1);
      SceneObject* ball = balls.spawner->balls.back().Get();
      auto* controller = ball->GetComponent<BallController>();
      controller->LateColliderTrigger(true, 0);
      ASSERT_TRUE(balltest::RunUntil(rt, [&] { return controller->InFallingForm(); }, 0.1f));
      auto* body = ball->GetComponent<PhysicsBody>();
      ball->GetTransform().SetPosition({0, start, scenes::kDropDepth});
      body->SetVelocity({0, -speed, 0});

      Outcome o;
      boxEnters = 0;
      controller->HitSlabEvent.Subscribe([&](SceneObject* touched, MeshRenderer*) {
        if (o.bounced) return;
        o.bounced = true;
        for (Transform* t = &touched->GetTransform(); t; t = t->Parent()) o.touched = o.touched || &t->Owner() == row;
        const float underside = ball->GetTransform().Position().y - 2 * BallController::kFallingRadius;
        o.bounceGap = underside - rowTop;
      });
      balltest::RunUntil(rt, [&] { return o.bounced || ball->GetTransform().Position().y < rowTop - 2; }, 0.5f);
      rt.StepFrame(kFrame);
      o.released = boxEnters > 0;

      const bool wrong = !o.bounced || !o.touched || o.released || o.bounceGap > 0.05f;
      if (wrong) {
        ++bad;
        cases << "\n  " << speed << " m/s, phase " << phase << ": " << (o.bounced ? "bounced" : "no bounce")
              << (o.touched ? "" : ", row untouched") << (o.released ? ", row released" : "")
              << ", bounce " << o.bounceGap << " m above the row";
      }
      ball->GetComponent<BallHealth>()->Die();
      rt.StepFrame(kFrame);
    }
  EXPECT_EQ(bad, 0) << "bad cases of 150:" << cases.str();
}

}  // namespace
