// What one committed store write costs on the disk the temporary folder is on (a player action is one
// write): the transaction, its sync, and the fold of the log into the file that follows every commit.
// Wall time here is mostly the disk's syncs; compare runs on the same machine only.
#include "platform/store/SqliteStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

std::filesystem::path FreshFolder(const char* name) {
  auto folder = std::filesystem::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// One level's worth of values written over and over, the way a long play writes them.
void BM_StoreWrite(benchmark::State& state) {
  const auto folder = FreshFolder("bench-store-write");
  {
    engine::SqliteStore store(folder / "save.db");
    const std::string record =
        "{\"HelixLength\":61,\"SlabSize\":4,\"Gaps\":75,\"GapSize\":4,\"GapRepeatRate\":2,\"NeutralSlab\":5,"
        "\"DamageSlab\":15,\"GoldenSlab\":3,\"SlabHealthCount\":78500,\"SlabHealthIncrementFactor\":1860}";
    int level = 1;
    for (auto _ : state) {
      benchmark::DoNotOptimize(store.SetString("LevelData", record));
      benchmark::DoNotOptimize(store.SetInt("Level", ++level));
    }
    state.SetItemsProcessed(state.iterations() * 2);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
