#pragma once
// The game on the desktop backends (platform/desktop/DesktopBackends.h), with its layers and collider meshes.
#include "platform/sdl/SdlVideo.h"

#include <string>

namespace engine {
class Runtime;
}

namespace app {

// Returns the video set-up; when it has no window, `error` says why and nothing else was installed.
engine::SdlVideo InstallDesktopBackends(engine::Runtime& runtime, const engine::WindowOptions& window = {});

}  // namespace app
