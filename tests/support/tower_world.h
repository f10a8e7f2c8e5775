#pragma once
// A headless world with the game's run-lived data and a tower scene: what the tower and ball tests share.
#include "bus/GameSetting.h"
#include "save/LevelControllerAsset.h"
#include "bus/StaticEvents.h"
#include "platform/headless/HeadlessAudioServer.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/headless/HeadlessVibration.h"
#include "platform/services/VibrationService.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "scenes/Backends.h"
#include "scenes/tower/PlayTower.h"
#include "tower/SlabHealth.h"
#include "tower/Slab_Break_Point.h"
#include "tower/Slab_Creatioin_Manager.h"
#include "view/CameraManager.h"
#include "bus/SoundDataAsset.h"

#include "support/tower_game_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace towertest {

inline constexpr std::int64_t kDefaultTicks = 638000000000000000;

inline engine::AudioClipPtr Clip(const char* name) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->samples.assign(441, 0);
  return clip;
}

// The run-lived assets, sounds on with one clip each for the break point and a slab break.
struct TowerData : testsupport::TowerGameData {
  TowerData() {
    setting.setting = Setting_{false, true};
    sounds.Slab_Break_Point_Sound = Clip("break point");
    sounds.slabSounds.SlabDestorySound = {Clip("slab break")};
  }
};

struct TowerWorld {
  explicit TowerWorld(std::int64_t ticks = kDefaultTicks, std::int64_t ticksPerRead = engine::VirtualClock::kTicksPerRead)
      : rt(Options(ticks, ticksPerRead)) {
    scenes::InstallHeadlessBackends(rt);
    vibration = dynamic_cast<engine::HeadlessVibration*>(rt.GetServer<engine::VibrationService>());
    audio = dynamic_cast<engine::HeadlessAudioServer*>(rt.GetServer<engine::AudioServer>());
    engine::log::Clear();
  }

  static engine::RuntimeOptions Options(std::int64_t ticks, std::int64_t ticksPerRead) {
    engine::RuntimeOptions o;
    o.virtualStartTicks = ticks;
    o.virtualTicksPerRead = ticksPerRead;
    return o;
  }

  // The scene of a level: the record is the current one, `levelNumber` and the tutorial marker are saved.
  // The tower is built on the next frame.
  void MakeScene(const Level& record, int levelNumber = 3, int tutorial = 1) {
    data.levels.CurrentLevel = record;
    data.gameData.SetLevelNumber(levelNumber);
    data.gameData.SetTutorial(tutorial);
    scene = scenes::tower::BuildPlayTower(rt, &data.setting);
  }
  // MakeScene and its first frame.
  void BuildTower(const Level& record, int levelNumber = 3, int tutorial = 1) {
    MakeScene(record, levelNumber, tutorial);
    rt.StepFrame(1.0f / 60.0f);
  }

  // A play camera offered through getCameraEvent, as the play scene's camera manager does.
  engine::Camera* AddCamera() {
    engine::SceneObject* o = rt.CreateObject("Main Camera");
    o->SetActive(false);
    auto* cam = o->AddComponent<engine::Camera>();
    o->AddComponent<CameraManager>()->cam = cam;
    o->SetActive(true);
    return cam;
  }

  Slab_Creatioin_Manager& Builder() const { return *scene.builder; }
  std::vector<engine::SceneObject*> Rows() const {
    std::vector<engine::SceneObject*> rows;
    const auto& list = Builder().HelixList();
    for (std::size_t i = 0; i + 1 < list.size(); ++i) rows.push_back(list[i].Get());
    return rows;
  }
  engine::SceneObject* Platform() const { return Builder().HelixList().back().Get(); }

  TowerData data;
  engine::Runtime rt;
  engine::HeadlessVibration* vibration = nullptr;
  engine::HeadlessAudioServer* audio = nullptr;
  scenes::tower::PlayTower scene;
};

// The slabs of a row (its SlabHealth children, gaps included) in child order.
inline std::vector<SlabHealth*> SlabsOf(const engine::SceneObject& row) {
  std::vector<SlabHealth*> slabs;
  for (engine::Transform* c : row.GetTransform().Children())
    if (auto* s = c->Owner().GetComponent<SlabHealth>()) slabs.push_back(s);
  return slabs;
}

// A record: every field named, the rest 0.
inline Level Record(int helixLength, int slabSize, int gaps, int gapSize, int gapRepeatRate, int neutral, int damage,
                    int golden, int health, int increment = 0) {
  return Level{helixLength, slabSize, gaps, gapSize, gapRepeatRate, neutral, damage, golden, health, increment};
}

}  // namespace towertest
