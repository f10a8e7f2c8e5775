// A label under a scale tween asks for a new pixel size every frame: rasterising it at 120 sizes in a
// row, and what stays behind (open font files, resident memory) once the pictures are forgotten.
#include "platform/sdl/TextRasterizer.h"

#include <benchmark/benchmark.h>

#include <dirent.h>

#include <fstream>
#include <string>

namespace {

int OpenFileCount() {
  int n = 0;
  if (DIR* d = opendir("/proc/self/fd")) {
    while (readdir(d)) ++n;
    closedir(d);
  }
  return n;
}

long ResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

void BM_LabelAt120Sizes(benchmark::State& state) {
  long grownKb = 0;
  int extraFiles = 0;
  std::size_t fonts = 0;
  for (auto _ : state) {
    engine::TextRasterizer text;
    text.FontAvailable();
    const int files = OpenFileCount();
    const long kb = ResidentKb();
    for (int size = 20; size < 140; ++size) {
      benchmark::DoNotOptimize(text.Rasterize("Level 12", size, 0, engine::render::TextAlignX::Center, float(state.range(0)) / 100.0f));
      text.EndFrame();
    }
    state.PauseTiming();
    for (int i = 0; i <= engine::TextRasterizer::kKeepFrames; ++i) text.EndFrame();
    extraFiles = OpenFileCount() - files;
    grownKb = ResidentKb() - kb;
    fonts = text.OpenFontCount();
    state.ResumeTiming();
  }
  state.counters["open_files_left"] = double(extraFiles);
  state.counters["open_fonts"] = double(fonts);
  state.counters["rss_growth_kb"] = double(grownKb);
}
BENCHMARK(BM_LabelAt120Sizes)->Arg(0)->Arg(9)->Unit(benchmark::kMillisecond)->Iterations(3);  // outline width in hundredths

}  // namespace

BENCHMARK_MAIN();
