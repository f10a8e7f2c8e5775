// Tool: renders the showcase scene (or, given a level, that level's tower in play view) in a hidden window
// for a number of frames and writes a PNG.
//   merge_tower_shot OUT.png [FRAMES] [LEVEL [TURN_DEGREES]]
// A tower is laid out from the wall clock, as in the game, so every shot of it differs.
#include "app/DesktopBackends.h"
#include "platform/core/Runtime.h"
#include "platform/sdl/Screenshot.h"
#include "scenes/preview/PreviewScene.h"
#include "scenes/tower/TowerPreview.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUT.png [FRAMES] [LEVEL [TURN_DEGREES]]\n", argv[0]);
    return 2;
  }
  const int frames = argc > 2 ? std::atoi(argv[2]) : 60;
  const int level = argc > 3 ? std::atoi(argv[3]) : 0;
  const float turn = argc > 4 ? float(std::atof(argv[4])) : 0.0f;
  scenes::tower::TowerGameData towerData;  // outlives the runtime, as the game's data assets do
  engine::Runtime runtime(engine::RuntimeOptions{.virtualClock = level <= 0});
  engine::WindowOptions window;
  window.hidden = true;
  window.vsync = false;
  engine::SdlVideo video = app::InstallDesktopBackends(runtime, window);
  if (!video) {
    std::fprintf(stderr, "merge_tower_shot: %s\n", video.error.c_str());
    return 1;
  }
  if (level > 0) scenes::tower::BuildTowerPreview(runtime, towerData, level, turn);
  else scenes::BuildPreviewScene(runtime);
  runtime.RunFrames(frames > 0 ? frames : 1, 1.0f / 60.0f);
  return engine::SaveScreenshot(runtime, argv[1]) ? 0 : 1;
}
