// Tool: renders the showcase scene (or, given a level, that level's tower in play view) in a hidden window
// for a number of frames and writes a PNG.
//   merge_tower_shot OUT.png [FRAMES] [LEVEL [TURN_DEGREES]] [--size WIDTHxHEIGHT]
// A tower is laid out from the wall clock, as in the game, so every shot of it differs.
#include "app/DesktopBackends.h"
#include "platform/core/Runtime.h"
#include "platform/store/MemoryStore.h"
#include "platform/sdl/Screenshot.h"
#include "scenes/game/GameAssets.h"
#include "scenes/preview/PreviewScene.h"
#include "scenes/preview/TowerPreview.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
  engine::WindowOptions window;
  window.hidden = true;
  window.vsync = false;
  std::vector<const char*> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--size") != 0) {
      args.push_back(argv[i]);
      continue;
    }
    if (i + 1 >= argc || std::sscanf(argv[i + 1], "%dx%d", &window.width, &window.height) != 2) {
      std::fprintf(stderr, "merge_tower_shot: --size takes WIDTHxHEIGHT\n");
      return 2;
    }
    ++i;
  }
  if (args.empty()) {
    std::fprintf(stderr, "usage: %s OUT.png [FRAMES] [LEVEL [TURN_DEGREES]] [--size WIDTHxHEIGHT]\n", argv[0]);
    return 2;
  }
  const int frames = args.size() > 1 ? std::atoi(args[1]) : 60;
  const int level = args.size() > 2 ? std::atoi(args[2]) : 0;
  const float turn = args.size() > 3 ? float(std::atof(args[3])) : 0.0f;
  // The game's data assets over a store of the run's own (never a saved game), silent; they outlive the runtime.
  engine::MemoryStore store;
  scenes::GameAssets assets(store, /*soundOn=*/false);
  engine::Runtime runtime(engine::RuntimeOptions{.virtualClock = level <= 0});
  engine::SdlVideo video = app::InstallDesktopBackends(runtime, window);
  if (!video) {
    std::fprintf(stderr, "merge_tower_shot: %s\n", video.error.c_str());
    return 1;
  }
  if (level > 0) scenes::tower::BuildTowerPreview(runtime, assets, level, turn);
  else scenes::BuildPreviewScene(runtime);
  runtime.RunFrames(frames > 0 ? frames : 1, 1.0f / 60.0f);
  return engine::SaveScreenshot(runtime, args[0]) ? 0 : 1;
}
