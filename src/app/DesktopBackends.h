#pragma once
// The desktop backends of the game: SDL window with OpenGL, SDL input and audio, local services.
#include "platform/sdl/SdlVideo.h"

#include <string>

namespace engine {
class Runtime;
}

namespace app {

// Returns the video set-up; when it has no window, `error` says why and nothing else was installed.
engine::SdlVideo InstallDesktopBackends(engine::Runtime& runtime, const engine::WindowOptions& window = {});

}  // namespace app
