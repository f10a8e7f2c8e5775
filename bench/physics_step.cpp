// Cost of the physics step in play: 30 falling balls bouncing over a tower of 100 rows of 32 parts (every
// part a static convex collider under the tower's root, a trigger break point under every row), the cost
// of turning the whole tower by a drag in one frame (turn the root, then one step), of a ray cast down
// through the tower, and of a step while a static ring pulses in scale.
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace engine;

constexpr int kRows = 100;
constexpr int kPartsPerRow = 32;
constexpr int kPartsPerSlab = 4;
constexpr int kBalls = 30;
constexpr float kRowSpacing = 0.45f;

MeshPtr PartMesh() {
  auto mesh = std::make_shared<Mesh>();
  const int steps = 4;
  for (int i = 0; i <= steps; ++i) {
    const float a = glm::radians(11.25f) * float(i) / float(steps);
    const glm::vec3 dir(std::sin(a), 0, std::cos(a));
    for (float y : {-0.08f, 0.08f}) {
      mesh->positions.push_back(dir * 0.45f + glm::vec3(0, y, 0));
      mesh->positions.push_back(dir * 1.35f + glm::vec3(0, y, 0));
    }
  }
  return mesh;
}

// The falling ball's contact step, as the game does it: stop, then an upward impulse.
struct Bounce : Component {
  ENGINE_COMPONENT(Bounce)
 public:
  static inline int64_t count = 0;
  void OnTriggerEnter(Collider& other) override {
    if (!other.Owner().CompareTag("Slab")) return;
    ++count;
    auto* body = GetComponent<PhysicsBody>();
    body->SetVelocity(glm::vec3(0));
    body->AddForce({0, 4.75f, 0}, ForceMode::Impulse);
  }
};

struct Level {
  std::unique_ptr<Runtime> rt;
  SceneObject* tower = nullptr;

  explicit Level(int rows = kRows, int balls = kBalls) : rt(std::make_unique<Runtime>()) {
    InstallPhysics(*rt);
    const int ballLayer = Layers::Register("Ball");
    const MeshPtr mesh = PartMesh();
    tower = rt->CreateObject("helix");
    for (int r = 0; r < rows; ++r) {
      SceneObject* row = rt->CreateObject("Helix_" + std::to_string(r + 1), tower);
      row->GetTransform().SetLocalPosition({0, -kRowSpacing * float(r), 0});
      row->GetTransform().SetLocalEulerAngles({0, 7.0f * float(r), 0});
      for (int s = 0; s < kPartsPerRow / kPartsPerSlab; ++s) {
        SceneObject* slab = rt->CreateObject("Slab_" + std::to_string(s), row);
        for (int p = 0; p < kPartsPerSlab; ++p) {
          const int index = s * kPartsPerSlab + p;
          SceneObject* part = rt->CreateObject("part", slab);
          part->SetTag("Slab");
          part->GetTransform().SetLocalEulerAngles({0, 11.25f * float(index), 0});
          part->AddComponent<MeshCollider>()->SetMesh(mesh);
        }
      }
      SceneObject* breakPoint = rt->CreateObject("break point", row);
      breakPoint->GetTransform().SetLocalPosition({0, -0.2f, 0});
      auto* volume = breakPoint->AddComponent<BoxCollider>();
      volume->SetSize({2.8f, 0.1f, 2.8f});
      volume->SetTrigger(true);
    }
    for (int b = 0; b < balls; ++b) {
      SceneObject* ball = rt->CreateObject("ball");
      ball->SetTag("Ball");
      ball->SetLayer(ballLayer);
      const float a = glm::radians(12.0f * float(b));
      ball->GetTransform().SetPosition({0.9f * std::sin(a), 0.3f + 0.04f * float(b), 0.9f * std::cos(a)});
      auto* sphere = ball->AddComponent<SphereCollider>();
      sphere->SetRadius(0.05f);
      sphere->SetTrigger(true);
      auto* body = ball->AddComponent<PhysicsBody>();
      body->SetConstraints(BodyConstraints::FreezePositionX | BodyConstraints::FreezePositionZ);
      ball->AddComponent<Bounce>();
    }
    rt->RunFrames(100, 0.02f);  // settle into the bounce cycle
  }
};

void BM_FixedStepWithFallingBalls(benchmark::State& state) {
  Level level;
  const int64_t before = Bounce::count;
  for (auto _ : state) level.rt->StepFrame(0.02f);
  state.counters["bounces/step"] = benchmark::Counter(double(Bounce::count - before) / double(state.iterations()));
}
BENCHMARK(BM_FixedStepWithFallingBalls)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_TurnTowerThenStep(benchmark::State& state) {
  Level level;
  for (auto _ : state) {
    level.tower->GetTransform().Rotate({0, 1, 0}, 3.0f);
    level.rt->StepFrame(0.02f);
  }
}
BENCHMARK(BM_TurnTowerThenStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A ray straight down over the parts: it meets the top row first, and every row below lies on its line.
void BM_RaycastDownTower(benchmark::State& state) {
  Level level(int(state.range(0)));
  const Ray ray{{0.9f, 5.0f, 0.3f}, {0, -1, 0}};
  RaycastHit hit;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Physics::Raycast(ray, hit));
  }
  if (!hit.collider) state.SkipWithError("the ray missed the tower");
}
BENCHMARK(BM_RaycastDownTower)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A static ring of 32 parts (four slabs of eight) whose root pulses in scale every step, beside the tower.
void BM_PulseStaticRingThenStep(benchmark::State& state) {
  Level level;
  SceneObject* ring = level.rt->CreateObject("pulsing ring");
  ring->GetTransform().SetPosition({5, 0, 0});
  const MeshPtr mesh = PartMesh();
  for (int s = 0; s < 4; ++s) {
    SceneObject* slab = level.rt->CreateObject("slab", ring);
    for (int p = 0; p < 8; ++p) {
      SceneObject* part = level.rt->CreateObject("part", slab);
      part->GetTransform().SetLocalEulerAngles({0, 11.25f * float(s * 8 + p), 0});
      part->AddComponent<MeshCollider>()->SetMesh(mesh);
    }
  }
  level.rt->StepFrame(0.02f);
  int frame = 0;
  for (auto _ : state) {
    const float scale = 1.0f + 0.1f * std::sin(0.3f * float(++frame));
    ring->GetTransform().SetLocalScale(glm::vec3(scale));
    level.rt->StepFrame(0.02f);
  }
}
BENCHMARK(BM_PulseStaticRingThenStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
