// Cost of one whole headless frame of play: a tower of 100 rows of 32 parts, each part drawn (mesh filter
// and renderer with its own colour) and collided (convex mesh), 30 bouncing balls, the tower turned by a
// drag every frame, tweens running, and the render server building its frame with the headless backend.
// This is what the simulator pays per frame on top of the game's own logic.
#include "BounceOnTrigger.h"
#include "platform/core/Runtime.h"
#include "platform/gesture/ManualRotation.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "scenes/Backends.h"
#include "scenes/assets/BallModels.h"
#include "scenes/assets/TowerMeshes.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace engine;

constexpr int kRows = 100;
constexpr int kBalls = 30;
constexpr float kRowSpacing = 0.7f;

using bench::Bounce;

struct Play {
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
  ManualRotation* spin = nullptr;

  Play() {
    scenes::InstallHeadlessBackends(*rt);
    SceneObject* cam = rt->CreateObject("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->GetTransform().SetPosition({0, 2, -6});
    cam->AddComponent<Camera>();

    SceneObject* tower = rt->CreateObject("Helix");
    spin = tower->AddComponent<ManualRotation>();
    spin->SetEnabled(true);
    auto mesh = assets::RingPartMesh();
    auto hull = assets::RingPartColliderMesh();
    for (int row = 0; row < kRows; ++row) {
      SceneObject* ring = rt->CreateObject("Row", tower);
      ring->GetTransform().SetLocalPosition({0, -row * kRowSpacing, 0});
      for (int j = 0; j < assets::kRingPartsPerRing; ++j) {
        SceneObject* part = rt->CreateObject("Part", ring);
        part->SetTag("Slab");
        part->GetTransform().SetLocalEulerAngles({0, j * assets::kRingPartDegrees, 0});
        part->AddComponent<MeshFilter>(mesh);
        part->AddComponent<MeshRenderer>()->GetMaterial().color = {float(j) / 32, 0.5f, 1, 1};
        part->AddComponent<MeshCollider>()->SetMesh(hull);
      }
    }
    auto ball = assets::BallModelForLevel(2);
    for (int i = 0; i < kBalls; ++i) {
      SceneObject* b = rt->CreateObject("Ball");
      b->GetTransform().SetPosition({0.3f * float(i % 5) - 0.6f, 1.0f + 0.2f * float(i), -1.0f});
      b->GetTransform().SetLocalScale(glm::vec3(0.3f));
      b->AddComponent<MeshFilter>(ball->mesh);
      b->AddComponent<MeshRenderer>();
      b->AddComponent<PhysicsBody>();
      b->AddComponent<SphereCollider>()->SetTrigger(true);
      b->AddComponent<Bounce>();
      tween::ShakeScale(b->GetTransform(), 0.25f, {0.25f, 0.02f, 0}).SetLoops(-1);
    }
    rt->RunFrames(30, 1.0f / 60);
  }
};

void BM_HeadlessFrame(benchmark::State& state) {
  Play play;
  for (auto _ : state) {
    play.spin->Rotate({3.0f, 0});
    play.rt->StepFrame(1.0f / 60);
  }
  state.counters["objects"] = double(play.rt->ObjectCount());
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
