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

engine::SdlVideo InstallGameBackends(engine::Runtime& runtime, engine::SqliteStore&) {
  return InstallDesktopBackends(runtime);
}

}  // namespace app
