// The game executable: a window with mouse and touch, sound, and the saved progress.
#include "app/GameBackends.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/MainLoop.h"
#include "platform/store/KeyValueStore.h"
#include "save/LogExcerpt.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"

#include <cstdio>
#include <memory>

int main() {
  // The store outlives the runtime: tearing the scene down at quit disables its components, and what
  // they save on disable must still reach lasting storage. All of it is on the heap: in the browser
  // RunMainLoop never returns, and the page's frames go on using it.
  auto saveOwner = std::make_unique<app::GameSave>(app::OpenGameSave());
  app::GameSave& save = *saveOwner;
  if (!save.refusal.empty()) {
    LOG_ERROR("{}", save.refusal);
    return 2;
  }
  auto assetsOwner = std::make_unique<scenes::GameAssets>(*save.store);  // run-lived, like the store: created before the runtime
  scenes::GameAssets& assets = *assetsOwner;
  GameData& gameData = assets.gameData;

  auto runtimeOwner = std::make_unique<engine::Runtime>(engine::RuntimeOptions{.virtualClock = false});
  engine::Runtime& runtime = *runtimeOwner;
  auto videoOwner = std::make_unique<engine::SdlVideo>(app::InstallGameBackends(runtime));
  engine::SdlVideo& video = *videoOwner;
  if (!video) {
    std::fprintf(stderr, "merge_tower: cannot open the game window: %s\n", video.error.c_str());
    return 1;
  }
  LOG_INFO("save store {}: level {}, gold {}{}", save.where, gameData.GetLevelNumber(), LogExcerpt(gameData.GetGold()),
           save.isPersistent() ? "" : " (progress is not being saved)");

  scenes::RegisterGameScenes(runtime, assets);
  runtime.Scenes().LoadScene(scenes::kBootScene);
  engine::MainLoopOptions loop;
  loop.screenshotDirectory = save.folder.string();
  if constexpr (engine::kFramesOutliveMain) {
    // The page's frames go on using all of it once main is left (the browser's loop unwinds main's
    // stack, running its destructors): it lives as long as the page.
    (void)videoOwner.release(), (void)runtimeOwner.release(), (void)assetsOwner.release(), (void)saveOwner.release();
  }
  engine::RunMainLoop(runtime, *video.window, loop);
  return 0;
}
