#include "platform/desktop/DesktopBackends.h"

#include "platform/core/Runtime.h"
#include "platform/desktop/LocalServices.h"
#include "platform/desktop/SdlVibration.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderServer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/services/Services.h"
#include "platform/store/StorePaths.h"
#include "platform/tween/Tweens.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace engine {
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

std::filesystem::path DefaultReportLogPath() { return DefaultStorePath().parent_path() / "reports.jsonl"; }

void InstallDesktopServices(Runtime& runtime, const std::filesystem::path& reportLogPath) {
  if (ServicesAlreadyInstalled(runtime)) return;
  InstallLocalServices(runtime, reportLogPath, std::make_unique<SdlVibration>());
}

SdlVideo InstallDesktopBackends(Runtime& runtime, const WindowOptions& window) {
  SdlVideo video = InstallSdlVideo(runtime, window);
  if (!video) return video;
  if (!window.hidden && OnInvisibleDriver()) {
    SdlVideo none;
    none.error = std::string("no display to show the window on (SDL chose the \"") + SDL_GetCurrentVideoDriver() +
                 "\" video driver); start the game from a desktop session";
    return none;
  }
  // A still table is not drawn again 60 times a second: the window keeps showing the last frame.
  video.server->SetSkipsStillFrames(true);
  InstallSdlInput(runtime);
  InstallSdlAudio(runtime);
  InstallPhysics(runtime);
  InstallTweens(runtime);
  InstallDesktopServices(runtime, DefaultReportLogPath());
  return video;
}

}  // namespace engine
