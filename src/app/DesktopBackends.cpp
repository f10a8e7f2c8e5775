#include "app/DesktopBackends.h"

#include "platform/render/RenderServer.h"
#include "app/GameBackends.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/services/Services.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StorePaths.h"
#include "platform/tween/Tweens.h"
#include "scenes/Backends.h"
#include "scenes/GameLayers.h"

namespace app {
namespace {

// With no display SDL may still open a window on a driver nobody can see (offscreen, dummy). A visible
// game window on one of those is no window at all, unless someone asked for that driver by name.
bool OnInvisibleDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::getenv("SDL_VIDEODRIVER")) return false;
  return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
         std::strcmp(driver, "evdev") == 0;
}

}  // namespace

engine::SdlVideo InstallDesktopBackends(engine::Runtime& runtime, const engine::WindowOptions& window) {
  engine::SdlVideo video = engine::InstallSdlVideo(runtime, window);
  if (!video) return video;
  if (!window.hidden && OnInvisibleDriver()) {
    engine::SdlVideo none;
    none.error = std::string("no display to show the window on (SDL chose the \"") + SDL_GetCurrentVideoDriver() +
                 "\" video driver); start the game from a desktop session";
    return none;
  }
  // A still table is not drawn again 60 times a second: the window keeps showing the last frame.
  video.server->SetSkipsStillFrames(true);
  engine::InstallSdlInput(runtime);
  engine::InstallSdlAudio(runtime);
  scenes::RegisterGameLayers();
  scenes::ConnectColliderMeshes();
  engine::InstallPhysics(runtime);
  engine::InstallTweens(runtime);
  engine::InstallDesktopServices(runtime, engine::DefaultReportLogPath());
  return video;
}

GameSave OpenGameSave() {
  GameSave save;
  const auto path = engine::DefaultStorePath();
  engine::log::AddFileSink((path.parent_path() / "game.log").string());  // before opening: it may have words
  auto store = std::make_unique<engine::SqliteStore>(path);
  if (store->GetAccess() == engine::SqliteStore::Access::LockedByAnotherCopy) {
    // Two copies on one save would overwrite each other's progress: the one that came second stops.
    save.refusal = "the game is already running on the save " + path.string() + " (lock " +
                   store->LockPath().string() + "); close that copy first";
  }
  const engine::SqliteStore* sqlite = store.get();
  save.isPersistent = [sqlite] { return sqlite->IsPersistent(); };
  save.where = path.string();
  save.folder = path.parent_path();
  save.store = std::move(store);
  return save;
}

engine::SdlVideo InstallGameBackends(engine::Runtime& runtime) { return InstallDesktopBackends(runtime); }

}  // namespace app
