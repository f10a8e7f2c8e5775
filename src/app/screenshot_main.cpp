// Tool: renders the showcase scene in a hidden window for a number of frames and writes a PNG.
//   merge_tower_shot OUT.png [FRAMES] [WIDTHxHEIGHT]
#include "app/DesktopBackends.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/Screenshot.h"
#include "scenes/preview/PreviewScene.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [FRAMES] [WIDTHxHEIGHT]\n", argv[0]);
    return 2;
  }
  const int frames = argc > 2 ? std::atoi(argv[2]) : 60;
  engine::Runtime runtime;
  engine::WindowOptions window;
  window.hidden = true;
  window.vsync = false;
  if (argc > 3 && std::sscanf(argv[3], "%dx%d", &window.width, &window.height) != 2) {
    std::fprintf(stderr, "merge_tower_shot: size \"%s\" is not WIDTHxHEIGHT\n", argv[3]);
    return 2;
  }
  engine::SdlVideo video = app::InstallDesktopBackends(runtime, window);
  if (!video) {
    std::fprintf(stderr, "merge_tower_shot: %s\n", video.error.c_str());
    return 1;
  }
  scenes::BuildPreviewScene(runtime);
  runtime.RunFrames(frames > 0 ? frames : 1, 1.0f / 60.0f);
  return engine::SaveScreenshot(runtime, argv[1]) ? 0 : 1;
}
