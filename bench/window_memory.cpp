// Peak resident memory with a window, what a player's machine pays for the game:
//  - BM_PeakMemoryWindow/0: a bare SDL window with its GL context drawing empty frames (the floor nobody
//    can cut);
//  - BM_PeakMemoryWindow/L: the game's backends in that window and the play scene at level L, drawn for
//    5 s while 12 balls fall.
// Peak memory only grows: run each in its own process (--benchmark_filter, as scripts/perf-table does).
#include <epoxy/gl.h>

#include "app/DesktopBackends.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/SdlVideo.h"
#include "platform/sdl/SdlWindow.h"

#include "Callgrind.h"
#include "PlayScene.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <memory>

namespace {

using bench::kDt;

engine::WindowOptions Window() {
  if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  engine::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  return options;
}

// SDL and a GL 3.3 context of the same size, clearing and swapping: nothing of ours.
void BareWindow(benchmark::State& state) {
  const engine::WindowOptions options = Window();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, options.width,
                                        options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) {
    state.SkipWithError(SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    return;
  }
  for (int i = 0, n = bench::Iterations(300); i < n; ++i) {
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
}

void PlayInWindow(benchmark::State& state, int level) {
  engine::SdlVideo video;
  bench::PlayScene play(level, [&video](engine::Runtime& rt) { video = app::InstallDesktopBackends(rt, Window()); });
  if (!video) {
    state.SkipWithError(("no GL context: " + video.error).c_str());
    return;
  }
  play.Load();
  play.Drop();
  for (int i = 0, n = bench::Iterations(300); i < n; ++i) {
    play.rt->StepFrame(kDt);
    video.window->Swap();
  }
}

void BM_PeakMemoryWindow(benchmark::State& state) {
  for (auto _ : state) {
    if (state.range(0) == 0) BareWindow(state);
    else PlayInWindow(state, int(state.range(0)));
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_PeakMemoryWindow)->ArgName("level")->Arg(0)->Arg(10)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
