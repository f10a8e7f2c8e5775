// The desktop's loop; the browser's is platform/web/BrowserMainLoop.cpp.
#ifndef __EMSCRIPTEN__
#include "platform/sdl/MainLoop.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderServer.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/WindowFit.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace engine {

namespace {

std::string ScreenshotPath(const std::string& directory) {
  const std::time_t now = std::time(nullptr);
  char stamp[32] = "screenshot";
  if (const std::tm* t = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", t);
  static int counter = 0;
  return (std::filesystem::path(directory) / ("screenshot-" + std::string(stamp) + "-" + std::to_string(++counter) + ".png"))
      .string();
}


}  // namespace

long long RunMainLoop(Runtime& runtime, SdlWindow& window, const MainLoopOptions& options) {
  const Uint64 frequency = SDL_GetPerformanceFrequency();
  Uint64 last = SDL_GetPerformanceCounter();
  long long frames = 0;
  window.UpdateScreen(runtime.Screen());
  RenderServer* render = runtime.GetServer<RenderServer>();

  while (!runtime.QuitRequested() && (options.maxFrames < 0 || frames < options.maxFrames)) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    bool screenshot = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
          runtime.RequestQuit();
          break;
        case SDL_WINDOWEVENT:
          if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
            window.UpdateScreen(runtime.Screen());
          if (render) render->RequestRedraw();  // resized, uncovered, shown again: draw it afresh
          break;
        case SDL_KEYDOWN:
          if (event.key.keysym.sym == SDLK_F12 && !event.key.repeat && !options.screenshotDirectory.empty())
            screenshot = true;
          break;
        default:
          break;
      }
    }
    if (runtime.QuitRequested()) break;

    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = float(double(now - last) / double(frequency));
    last = now;
    runtime.StepFrame(dt);
    ++frames;
    if (screenshot) SaveScreenshot(runtime, ScreenshotPath(options.screenshotDirectory));
    // A still frame was not drawn: the window keeps the last one, and nothing waits on vsync this time.
    const bool drawn = !render || render->LastFrameDrawn() || screenshot;
    if (drawn) window.Swap();
    const bool paced = drawn && window.VsyncActive();

    int target = runtime.Time().targetFrameRate;
    if (target <= 0 && !paced) target = 60;
    const double elapsed = double(SDL_GetPerformanceCounter() - frameStart) / double(frequency);
    if (const Uint32 ms = FrameSleepMilliseconds(elapsed, target, paced, window.RefreshRate()))
      SDL_Delay(ms);
  }
  return frames;
}

}  // namespace engine
#endif
