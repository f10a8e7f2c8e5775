#pragma once
// The browser's backends: SDL on the page's canvas with WebGL 2 (the game holds still while the browser
// takes the context away, and draws on once it is back), SDL input (touch and mouse; the back gesture
// comes as the back key) and audio (the browser starts it at the first touch), physics, tweens, and the
// local services with the page's vibration. The window is opened here; the rest is installed in the
// animation frames before the first frame (BrowserStartSteps.h), so main() stays one short task.
#include "platform/sdl/SdlVideo.h"

namespace engine {
class Runtime;
}

namespace engine::web {

// Returns the video set-up; when it has no window, `error` says why and nothing else was installed.
SdlVideo InstallWebBackends(Runtime& runtime);

}  // namespace engine::web
