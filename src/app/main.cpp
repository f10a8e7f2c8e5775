// The game executable: a window with mouse and touch, sound, and the saved progress.
#include "app/GameBackends.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/MainLoop.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StorePaths.h"
#include "save/LogExcerpt.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"

#include <cstdio>
#include <memory>

int main() {
  const auto storePath = engine::DefaultStorePath();
  engine::log::AddFileSink((storePath.parent_path() / "game.log").string());

  // The store outlives the runtime: tearing the scene down at quit disables its components, and what
  // they save on disable must still reach the file. All of it is on the heap: in the browser
  // RunMainLoop never returns, and the page's frames go on using it.
  auto storeOwner = std::make_unique<engine::SqliteStore>(storePath);
  engine::SqliteStore& store = *storeOwner;
  if (store.GetAccess() == engine::SqliteStore::Access::LockedByAnotherCopy) {
    // Two copies on one save would overwrite each other's progress: the one that came second stops.
    LOG_ERROR("the game is already running on the save {} (lock {}); close that copy first", store.Path().string(),
              store.LockPath().string());
    return 2;
  }
  auto assetsOwner = std::make_unique<scenes::GameAssets>(store);  // run-lived, like the store: created before the runtime
  scenes::GameAssets& assets = *assetsOwner;
  GameData& gameData = assets.gameData;

  auto runtimeOwner = std::make_unique<engine::Runtime>(engine::RuntimeOptions{.virtualClock = false});
  engine::Runtime& runtime = *runtimeOwner;
  engine::SdlVideo video = app::InstallGameBackends(runtime, store);
  if (!video) {
    std::fprintf(stderr, "merge_tower: cannot open the game window: %s\n", video.error.c_str());
    return 1;
  }
  LOG_INFO("save store {}: level {}, gold {}{}", store.Path().string(), gameData.GetLevelNumber(),
           LogExcerpt(gameData.GetGold()), store.IsPersistent() ? "" : " (progress is not being saved)");

  scenes::RegisterGameScenes(runtime, assets);
  runtime.Scenes().LoadScene(scenes::kBootScene);
  engine::MainLoopOptions loop;
  loop.screenshotDirectory = storePath.parent_path().string();
  engine::RunMainLoop(runtime, *video.window, loop);
  return 0;
}
