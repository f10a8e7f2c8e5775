// Balls falling on the real tower: crossings at every speed the game makes, and a whole scripted drop.
#include "balls/BallController.h"
#include "balls/BallData_Asset.h"
#include "balls/BallHealth.h"
#include "balls/BallSpawnManager.h"
#include "bus/GenericTriggerEnter.h"
#include "bus/Tags.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "scenes/assets/TowerMeshes.h"
#include "scenes/balls/BallScene.h"
#include "scenes/game/GameAssets.h"
#include "scenes/tower/GrownRecord.h"
#include "run_until.h"
#include "support/tower_world.h"

#include <cmath>
#include <map>
#include <set>

using namespace engine;

namespace {

using balltest::kFrame;

// Every collider a ball's trigger entered, with the time.
class ContactLog : public Component {
  ENGINE_COMPONENT(ContactLog)
 public:
  struct Entry {
    Ref<SceneObject> other;
    std::string name;
    double time;
  };
  std::vector<Entry> entries;
  void OnTriggerEnter(Collider& other) override {
    entries.push_back({&other.Owner(), other.Owner().Name(), Runtime::Current().Time().time});
  }
};

struct BallTower : ::testing::Test, towertest::TowerWorld {
  BallTower() {
    data.sounds.SurfaceLand = towertest::Clip("land");
    StaticEvents::WinEvent.Subscribe([this](float d) { wins.push_back(d); });
    StaticEvents::LoseEvent.Subscribe([this](float d) { losses.push_back(d); });
  }
  ~BallTower() override {
    StaticEvents::WinEvent.Clear();
    StaticEvents::LoseEvent.Clear();
  }
  void Run(float seconds) { rt.RunSeconds(seconds, kFrame); }
  void AddBalls() {
    balls = scenes::BuildBallScene(rt, ballData, data.setting);
    rt.StepFrame(kFrame);
  }
  // A ball already in its falling form, `height` metres above y.
  SceneObject* FallingBall(float y, float height, int level = 1) {
    StaticEvents::BallEvents.CreateBallEvent.Raise({0, y + height, scenes::kDropDepth}, level);
    SceneObject* ball = balls.spawner->balls.back().Get();
    ball->GetComponent<BallController>()->LateColliderTrigger(true, 0);
    ball->AddComponent<ContactLog>();
    return ball;
  }

  BallData_Asset ballData;
  scenes::BallSceneParts balls;
  std::vector<float> wins, losses;
};

TEST_F(BallTower, FallsOfEveryHeightGiveOneEnterOnTheLastPlatformAndOnABreakPoint) {
  BuildTower(towertest::Record(1, 4, 50, 6, 2, 10, 2, 6, 300, 40));  // the platform alone, at y = 0
  AddBalls();
  SceneObject* platform = Platform();
  SceneObject* platformBreak = platform->GetComponentInChildren<GenericTriggerEnter>()
                                   ? &platform->GetComponentInChildren<GenericTriggerEnter>()->Owner()
                                   : nullptr;
  ASSERT_NE(platformBreak, nullptr);
  SceneObject* breakPoint = rt.Instantiate(*scene.templates.breakPoint);
  breakPoint->GetTransform().SetPosition({40, -200, 0});
  int breakEnters = 0;
  breakPoint->GetComponent<GenericTriggerEnter>()->TriggerEnterEvent.Subscribe(
      [&](SceneObject* other) { breakEnters += other->CompareTag(Tags::Ball); });

  // Several starting heights per fall, so the steps meet the thin platform at every phase.
  for (float height : {5.0f, 15.0f, 30.0f, 45.0f})
    for (float phase : {0.0f, 0.13f, 0.27f, 0.41f, 0.55f}) {
      SCOPED_TRACE(testing::Message() << height << " m + " << phase);
      // Onto the platform: one enter and one bounce, from above, and never into the box under it.
      wins.clear();
      SceneObject* ball = FallingBall(0.26f, height + phase);
      auto* log = ball->GetComponent<ContactLog>();
      ASSERT_TRUE(balltest::RunUntil(rt, [&] { return !wins.empty() || ball->GetTransform().Position().y < -3; },
                               std::sqrt(2 * (height + 1) / 9.81f) + 1));
      Run(0.3f);
      int platformEnters = 0, underEnters = 0;
      for (const auto& e : log->entries) {
        platformEnters += e.other.Get() == platform;
        underEnters += e.other.Get() == platformBreak;
      }
      EXPECT_EQ(platformEnters, 1);
      EXPECT_EQ(underEnters, 0);
      EXPECT_EQ(wins.size(), 1u);
      EXPECT_GT(ball->GetTransform().Position().y, 0.26f) << "it bounced up from the platform";
      ball->GetComponent<BallHealth>()->Die();

      // Through a break point's box, with nothing to stop it.
      breakEnters = 0;
      SceneObject* through = FallingBall(-200, height + phase);
      through->GetTransform().SetPosition({40, -200 + height + phase, 0});
      ASSERT_TRUE(balltest::RunUntil(rt, [&] { return through->GetTransform().Position().y < -203; },
                               std::sqrt(2 * (height + 4) / 9.81f) + 1));
      EXPECT_EQ(breakEnters, 1);
      through->GetComponent<BallHealth>()->Die();
    }
}

TEST_F(BallTower, ScriptedDropOfTenBallsEndsTheLevelWithNoBallStuckOrPassingThroughARow) {
  // Level 11 as the game plays it: ten wins have added a row each to the first level's.
  const Level record = scenes::tower::GrownRecord(scenes::DefaultLevelRecord(), 11);
  ASSERT_EQ(record.HelixLength, scenes::DefaultLevelRecord().HelixLength + 10);
  AddCamera();
  BuildTower(record, 11);
  AddBalls();
  const std::vector<SceneObject*> rows = Rows();
  ASSERT_EQ(int(rows.size()), record.HelixLength - 1) << "the last entry is the platform";

  StaticEvents::StartGameEvent.Raise();
  const int levels[] = {1, 2, 3, 4, 5, 2, 3, 6, 1, 4};
  for (int i = 0; i < 10; ++i)
    StaticEvents::BallEvents.CreateBallEvent.Raise({-1.35f + 0.3f * float(i), 1.73f, scenes::kDropDepth}, levels[i]);
  std::vector<SceneObject*> dropped;
  for (auto& b : balls.spawner->balls) {
    dropped.push_back(b.Get());
    b->AddComponent<ContactLog>();
  }
  ASSERT_EQ(dropped.size(), 10u);

  // The row a part belongs to, and whether a ball could still touch the part.
  auto rowOf = [&](SceneObject* o) -> int {
    for (Transform* t = &o->GetTransform(); t; t = t->Parent())
      for (std::size_t r = 0; r < rows.size(); ++r)
        if (&t->Owner() == rows[r]) return int(r);
    return -1;
  };
  auto solidPartUnder = [&](const SceneObject& row, const glm::vec3& at) -> SceneObject* {
    const glm::vec3 local = glm::inverse(row.GetTransform().Rotation()) * at;
    float heading = glm::degrees(std::atan2(local.x, local.z));
    if (heading < 0) heading += 360;
    const int j = int(heading / assets::kRingPartDegrees) % assets::kRingPartsPerRing;
    const glm::quat toRow = glm::inverse(row.GetTransform().Rotation());
    for (Transform* slab : row.GetTransform().Children())
      for (Transform* part : slab->Children()) {
        SceneObject& p = part->Owner();
        const float yaw = QuatToEuler(toRow * part->Rotation()).y;
        if (int(std::lround(yaw / assets::kRingPartDegrees)) % assets::kRingPartsPerRing != j) continue;
        auto* c = p.GetComponent<Collider>();
        if (p.ActiveInHierarchy() && p.CompareTag(Tags::Slab) && c && c->Enabled() && !c->IsPendingDestroy()) return &p;
      }
    return nullptr;
  };

  std::map<SceneObject*, float> lastY;
  for (SceneObject* b : dropped) lastY[b] = b->GetTransform().Position().y;
  int passedThrough = 0;
  float angle = 0;
  const float limit = 120;
  float t = 0;
  for (; t < limit && wins.empty() && losses.empty(); t += kFrame) {
    // The player turns the tower slowly, as a finger drag would.
    angle += 40 * kFrame;
    scene.helixParent->GetTransform().SetEulerAngles({0, angle, 0});
    rt.StepFrame(kFrame);
    for (SceneObject* b : dropped) {
      if (!b->ActiveInHierarchy()) continue;
      const glm::vec3 p = b->GetTransform().Position();
      for (std::size_t r = 0; r < rows.size(); ++r) {
        const float mid = rows[r]->GetTransform().Position().y + 0.15f;
        if (!(lastY[b] >= mid && p.y < mid)) continue;
        SceneObject* part = solidPartUnder(*rows[r], p);
        if (!part) continue;
        bool touched = false;
        for (const auto& e : b->GetComponent<ContactLog>()->entries)
          touched = touched || (e.other && rowOf(e.other.Get()) == int(r) && rt.Time().time - e.time < 1.0);
        if (!touched) {
          ++passedThrough;
          ADD_FAILURE() << b->Name() << " passed row " << r + 1 << " through part " << part->Name();
        }
      }
      lastY[b] = p.y;
    }
  }
  EXPECT_LT(t, limit) << "the level ends";
  EXPECT_TRUE(!wins.empty() || !losses.empty());
  EXPECT_EQ(passedThrough, 0);
  if (!losses.empty()) {
    for (SceneObject* b : dropped) EXPECT_FALSE(b->ActiveInHierarchy()) << "a loss means every ball died";
  }
}

}  // namespace
