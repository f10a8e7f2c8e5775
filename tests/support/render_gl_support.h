#pragma once
// Opening a real GL window for render tests: the X display when there is one (xvfb-run), otherwise
// SDL's offscreen driver (EGL, no X server). Tests skip with one message only when neither works.
#include "platform/core/Runtime.h"
#include "platform/sdl/SdlVideo.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

namespace rendertest {

// Windows come and go test after test; each last one closing would unload SDL's GL library, the display
// connection and with them the GL driver. Held once for the whole run instead, the driver stays loaded
// until the process ends, so the leak checker can still name it in the stacks of what it keeps (and the
// suppressions for system libraries apply) rather than seeing allocations from an unknown module.
inline void HoldGlDriverForTheRun() {
  static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  (void)held;
}

inline engine::SdlVideo OpenTestVideo(engine::Runtime& rt, engine::GlProfile profile = engine::GlProfile::Core33,
                                      int width = 720, int height = 1280, int multisamples = 4,
                                      engine::EdgeSmoothing smoothing = engine::EdgeSmoothing::Auto,
                                      bool waitForShaders = true) {
  const bool haveDisplay = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
  if (!haveDisplay && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  engine::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.profile = profile;
  options.width = width;
  options.height = height;
  options.multisamples = multisamples;
  options.edgeSmoothing = smoothing;
  options.waitForShaders = waitForShaders;
  engine::SdlVideo video = engine::InstallSdlVideo(rt, options);
  if (!video && haveDisplay && !std::getenv("SDL_VIDEODRIVER")) {
    // The display is there but unusable (no GLX, say): the offscreen driver may still work.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    const std::string first = video.error;
    video = engine::InstallSdlVideo(rt, options);
    if (!video) video.error = first + "; offscreen: " + video.error;
  }
  if (video) HoldGlDriverForTheRun();
  return video;
}

}  // namespace rendertest

// Skips the test (one clear line) when no GL context can be had at all.
#define RENDER_TEST_REQUIRE_GL(video)                                                            \
  if (!(video)) GTEST_SKIP() << "no OpenGL context (neither an X display nor SDL's offscreen "  \
                                "driver works): "                                                 \
                             << (video).error
