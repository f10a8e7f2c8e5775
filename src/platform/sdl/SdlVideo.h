#pragma once
// Puts the real window and its GL renderer into a runtime: opens the window, registers a RenderServer
// drawing with GL and keeps Runtime::Screen() in step with the window. Tests and tools that want no
// window register a plain RenderServer (headless) instead.
//
//   engine::Runtime rt(engine::RuntimeOptions{.virtualClock = false});
//   engine::SdlVideo video = engine::InstallSdlVideo(rt);
//   if (!video) { std::fprintf(stderr, "merge_tower: %s\n", video.error.c_str()); return 1; }
//   ... input, audio, scenes ...
//   engine::RunMainLoop(rt, *video.window);   // returns once the window is closed
//   // leaving the runtime's scope destroys the scene: components save in OnDisable
#include "platform/sdl/SdlWindow.h"

#include <memory>
#include <string>

namespace engine {

class GlRenderBackend;
class RenderServer;
class Runtime;

struct SdlVideo {
  std::shared_ptr<SdlWindow> window;
  RenderServer* server = nullptr;
  GlRenderBackend* backend = nullptr;
  std::string error;  // why there is no window (set when `window` is null)

  explicit operator bool() const { return window != nullptr; }
};

// Never crashes for want of a display: returns the reason instead (the game prints it and exits).
// Fails too when the runtime already has a RenderServer.
SdlVideo InstallSdlVideo(Runtime& runtime, const WindowOptions& options = {});

}  // namespace engine
