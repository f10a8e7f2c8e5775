#pragma once
#include "run_until.h"
// A headless world with real Bullet physics, the ball part of the play scene, and a few hand-made slabs: the
// ball tests drop real balls and watch what the contacts do.
#include "balls/BallController.h"
#include "balls/BallData_Asset.h"
#include "balls/BallHealth.h"
#include "balls/BallLevelController.h"
#include "balls/BallSpawnManager.h"
#include "bus/GameSetting.h"
#include "bus/GenericTriggerEnter.h"
#include "bus/StaticEvents.h"
#include "bus/Tags.h"
#include "platform/audio/AudioSource.h"
#include "platform/headless/HeadlessAudioServer.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/Backends.h"
#include "scenes/assets/BallModels.h"
#include "scenes/assets/GameSounds.h"
#include "scenes/assets/Palette.h"
#include "scenes/assets/TowerMeshes.h"
#include "scenes/balls/BallScene.h"
#include "scenes/tower/PlayTower.h"
#include "tower/SlabBridge.h"
#include "tower/SlabHealth.h"
#include "tower/SlabMaker.h"
#include "tower/Slab_Color_Asset.h"
#include "bus/SoundDataAsset.h"

#include "support/glm_expect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace balltest {

inline constexpr glm::vec3 kDropPoint{0, 1.73f, scenes::kDropDepth};

struct BallWorld : ::testing::Test {
  BallWorld() {
    engine::log::Clear();
    scenes::InstallHeadlessBackends(rt);
    audio = static_cast<engine::HeadlessAudioServer*>(rt.GetServer<engine::AudioServer>());
    setting.setting = Setting_{false, true};
    setting.SoundData = &sounds;
    sounds.gameSetting = &setting;
    sounds.SurfaceLand = assets::SurfaceLandClip();
    sounds.ballSounds.BallDeathSound = assets::BallDeathClip();
    sounds.ballSounds.ShapeChangeSound = assets::ShapeChangeClip();
    sounds.slabSounds.SlabDestorySound = assets::SlabDestroyClips();
    parts = scenes::BuildBallScene(rt, data, setting);
    StaticEvents::WinEvent.Subscribe([this](float d) { wins.push_back(d); });
    StaticEvents::LoseEvent.Subscribe([this](float d) { losses.push_back(d); });
    rt.StepFrame(kFrame);  // the spawner's first frame, as in play: balls come later
  }
  ~BallWorld() override {
    StaticEvents::WinEvent.Clear();
    StaticEvents::LoseEvent.Clear();
  }

  // A falling ball of `level`, made the way the table's send-off asks for one.
  engine::SceneObject* Drop(int level, glm::vec3 at = kDropPoint) {
    StaticEvents::BallEvents.CreateBallEvent.Raise(at, level);
    return parts.spawner->balls.empty() ? nullptr : parts.spawner->balls.back().Get();
  }

  // A slab of `count` ring parts under a row at height y, covering the drop line (headings about 180 degrees).
  template <class Kind>
  Kind* AddSlab(int hitPoints, float y = 0, int firstPart = 13, int count = 6) {
    engine::SceneObject* row = rt.CreateObject("Helix_test");
    row->GetTransform().SetPosition({0, y, 0});
    engine::SceneObject* slab = rt.CreateObject("Slab_test", row);
    slab->SetActive(false);
    auto* health = slab->AddComponent<Kind>();
    for (int j = firstPart; j < firstPart + count; ++j) {
      engine::SceneObject* part = rt.CreateObject(std::to_string(32 - j), slab);
      part->SetTag(Tags::Slab);
      part->GetTransform().SetLocalEulerAngles({0, j * assets::kRingPartDegrees, 0});
      part->GetTransform().SetLocalScale({1, 1.2f, 1});
      part->AddComponent<engine::MeshFilter>(assets::RingPartMesh());
      auto* renderer = part->AddComponent<engine::MeshRenderer>();
      part->AddComponent<engine::MeshCollider>()->SetMesh(assets::RingPartColliderMesh());
      part->AddComponent<SlabBridge>()->slabHealth = health;
      health->mesh.push_back(renderer);
    }
    SlabMaker maker;
    maker.CreateSlab(health, &scenes::tower::SlabColors(), &setting);
    health->SetTotalHealth(hitPoints);
    slab->SetActive(true);
    return health;
  }

  // The last platform: a "Win" trigger disc with an inactive celebration as its first child.
  engine::SceneObject* AddPlatform(float y) {
    engine::SceneObject* platform = rt.CreateObject("Last Slab");
    platform->SetTag(Tags::Win);
    platform->GetTransform().SetPosition({0, y, 0});
    engine::SceneObject* celebration = rt.CreateObject("Celebration", platform);
    celebration->SetActive(false);
    platform->AddComponent<engine::MeshFilter>(assets::LastPlatformMesh());
    auto* hull = platform->AddComponent<engine::MeshCollider>();
    hull->SetMesh(assets::LastPlatformMesh());
    hull->SetTrigger(true);
    return platform;
  }

  void Run(float seconds) { rt.RunSeconds(seconds, kFrame); }
  // Runs until `done` holds or `seconds` have passed; true when it held.
  template <class F>
  bool RunUntil(F done, float seconds) {
    return balltest::RunUntil(rt, done, seconds);
  }

  int Played(const std::string& clip) const {
    int n = 0;
    for (const auto& r : audio->History()) n += r.clipName == clip ? 1 : 0;
    return n;
  }
  // Objects of that name anywhere in the scene (templates excluded).
  std::vector<engine::SceneObject*> Named(const std::string& name) const {
    std::vector<engine::SceneObject*> found;
    for (engine::SceneObject* root : rt.RootObjects())
      if (!root->IsTemplate()) Collect(*root, name, found);
    return found;
  }

  static void Collect(engine::SceneObject& o, const std::string& name, std::vector<engine::SceneObject*>& out) {
    if (o.Name() == name) out.push_back(&o);
    for (engine::Transform* c : o.GetTransform().Children()) Collect(c->Owner(), name, out);
  }

  engine::Runtime rt;
  engine::HeadlessAudioServer* audio = nullptr;
  GameSetting setting;
  SoundDataAsset sounds;
  BallData_Asset data;
  scenes::BallSceneParts parts;
  std::vector<float> wins, losses;
};

}  // namespace balltest
