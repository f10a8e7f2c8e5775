// The game's loop in the browser: the page's frame callback (requestAnimationFrame) runs one frame each
// time. emscripten_set_main_loop never returns to main, so everything the frames use lives on the heap.
// A still frame (RenderServer::SetSkipsStillFrames) is not drawn: a WebGL canvas nobody drew on in a
// callback keeps showing its last picture, and the browser composites nothing new.
#ifdef __EMSCRIPTEN__
#include "platform/sdl/MainLoop.h"

#include "platform/core/Runtime.h"
#include "platform/render/RenderServer.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/web/BrowserContextLoss.h"
#include "platform/web/BrowserShaderCompile.h"
#include "platform/web/BrowserStartSteps.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

namespace engine {
namespace {

// Tells the page (web/pre.js) that a frame is on the canvas: it takes the loading bar away.
EM_JS(void, mt_frame_shown, (), {
  if (Module.mtFrameShown) Module.mtFrameShown();
});

struct BrowserLoop {
  Runtime* runtime = nullptr;
  SdlWindow* window = nullptr;
  long long maxFrames = -1;
  long long frames = 0;
  Uint64 last = 0;
  bool wasLost = false;
  glm::ivec2 drawable{0, 0};  // the canvas's size in pixels at the last frame
};

void RunFrame(void* arg) {
  auto& loop = *static_cast<BrowserLoop*>(arg);
  Runtime& runtime = *loop.runtime;
  SDL_Event event;
  RenderServer* render = runtime.GetServer<RenderServer>();
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) runtime.RequestQuit();
    if (event.type != SDL_WINDOWEVENT) continue;
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_RESIZED)
      loop.window->UpdateScreen(runtime.Screen());
    if (render) render->RequestRedraw();  // resized, shown again: a resized canvas is blank until drawn
  }
  if (runtime.QuitRequested() || (loop.maxFrames >= 0 && loop.frames >= loop.maxFrames)) {
    emscripten_cancel_main_loop();
    return;
  }
  const Uint64 now = SDL_GetPerformanceCounter();
  if (ContextLost()) {  // nothing can be shown: the game waits where it is (the time lost is not stepped)
    loop.last = now;
    loop.wasLost = true;
    return;
  }
  if (loop.frames == 0) {
    // Before the first frame: the start's remaining steps, one a frame, and the shaders in steps (the
    // first frame would wait for the compiler). The first frame comes in a frame of its own.
    const bool stepped = web::TakeStartStep();
    if (!ShadersReady() || stepped) {
      loop.last = now;
      return;
    }
  }
  if (loop.wasLost && render) render->RequestRedraw();  // the restored context shows nothing yet
  loop.wasLost = false;
  // A canvas whose size the page changed was cleared, with or without a window event to say so.
  if (const glm::ivec2 size = loop.window->DrawableSize(); size != loop.drawable) {
    loop.drawable = size;
    loop.window->UpdateScreen(runtime.Screen());
    if (render) render->RequestRedraw();
  }
  const float dt = float(double(now - loop.last) / double(SDL_GetPerformanceFrequency()));
  loop.last = now;
  runtime.StepFrame(dt);
  if (!render || render->LastFrameDrawn()) loop.window->Swap();
  if (++loop.frames == 1) mt_frame_shown();
}

}  // namespace

long long RunMainLoop(Runtime& runtime, SdlWindow& window, const MainLoopOptions& options) {
  window.UpdateScreen(runtime.Screen());
  // Lives for the page: the loop stops, but the page never ends the program.
  auto* loop = new BrowserLoop{&runtime, &window, options.maxFrames, 0, SDL_GetPerformanceCounter()};
  emscripten_set_main_loop_arg(RunFrame, loop, 0, 1);
  return 0;  // not reached: the browser drives the frames from here on
}

}  // namespace engine
#endif
