#pragma once
// The real play scene at a level over an in-memory store, as the benchmarks set it up: a save past the
// tutorial with a full table of level-3 balls, no gold and the next ball at 10; the game's assets; a runtime
// with the backends given (the headless ones unless told) and the game's scenes. Load() brings the scene up,
// Drop() starts the drop with 12 balls over the middle of the ring.
#include "bus/StaticEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderServer.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "scenes/Backends.h"
#include "scenes/balls/BallScene.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"
#include "sim/GameHost.h"
#include "support/level_play.h"

#include <memory>
#include <string>

namespace bench {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kBalls = 12;

inline void PrepareSave(GameData& data, int level, int ballLevel = 3) {
  testsupport::SaveLevelWithFullTable(data, level, ballLevel);
  data.SetGold("0");
  data.SetPrice("10");
}

struct PlayScene {
  engine::MemoryStore store;
  std::unique_ptr<scenes::GameAssets> assets;
  std::unique_ptr<engine::Runtime> rt;

  // `installBackends(engine::Runtime&)` puts the backends into the runtime before the scenes are registered.
  template <typename InstallBackends>
  PlayScene(int level, InstallBackends&& installBackends) {
    engine::log::Logger().set_level(spdlog::level::err);
    {
      GameData data(store);
      PrepareSave(data, level);
    }
    assets = std::make_unique<scenes::GameAssets>(store, false);
    rt = std::make_unique<engine::Runtime>();
    installBackends(*rt);
    scenes::RegisterGameScenes(*rt, *assets);
  }
  // The headless backends. `pictures`: the render server builds each frame's draw list (as a run with a window
  // does); the simulator turns that off.
  explicit PlayScene(int level, bool pictures = false)
      : PlayScene(level, [pictures](engine::Runtime& rt) {
          scenes::InstallHeadlessBackends(rt);
          rt.GetServer<engine::RenderServer>()->SetBuildsFrames(pictures);
        }) {}
  ~PlayScene() {
    rt.reset();  // before the assets, which what it saves on teardown reaches
  }
  PlayScene(const PlayScene&) = delete;
  PlayScene& operator=(const PlayScene&) = delete;

  void Load() { testsupport::LoadPlayScene(*rt); }

  // The drop as the button starts it, then the falling balls.
  void Drop() {
    StaticEvents::StartGameEvent.Raise();
    for (int i = 0; i < kBalls; ++i)
      StaticEvents::BallEvents.CreateBallEvent.Raise({-0.9f + 0.165f * float(i), 2.2f, scenes::kDropDepth}, 4);
  }
};

// The game for the simulator straight into the play scene: a host whose first scene is it.
struct PlayHost : sim::GameHost {
  explicit PlayHost(engine::KeyValueStore& store) : assets(store, false) {}
  void RegisterScenes(engine::Runtime& rt) override { scenes::RegisterGameScenes(rt, assets); }
  std::string FirstScene() const override { return scenes::kPlayScene; }
  GameData& Data() override { return assets.gameData; }
  scenes::GameAssets assets;
};

}  // namespace bench
