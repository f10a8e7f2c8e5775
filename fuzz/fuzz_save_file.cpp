// The save file itself: any bytes where the save should be. Opening never faults; a file that is not a
// usable database is moved aside byte for byte and a fresh store is used; whatever is read, the
// saved-data accessor hands out usable values.
#include "FuzzCheck.h"
#include "save/CurrencyData.h"
#include "platform/store/SqliteStore.h"
#include "save/GameData.h"

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path Folder() {
  // In memory where there is such a folder: each run syncs the file several times.
  static const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  static const fs::path folder = base / ("fuzz-save-file-" + std::to_string(::getpid()));
  return folder;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path folder = Folder();
  fs::remove_all(folder);
  fs::create_directories(folder);
  const fs::path path = folder / "save.db";
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
  }
  engine::log::Clear();
  {
    engine::SqliteStore store(path, std::chrono::milliseconds(20));
    if (!store.MovedAsidePath().empty()) FUZZ_CHECK(ReadAll(store.MovedAsidePath()) == bytes);
    GameData data(store);
    FUZZ_CHECK(data.GetLevelNumber() >= 1);
    (void)data.GetTutorial();
    const std::string gold = data.GetGold();
    FUZZ_CHECK(!gold.empty() && gold.size() <= CurrencyData::kMaxDigits);
    (void)data.HasKeyPrice(), (void)data.GetPrice();
    const Level level = data.GetLevelData();
    FUZZ_CHECK(level.HelixLength >= 1 && level.SlabSize >= 1 && level.GapSize >= 1);
    (void)data.GetBallData();
    (void)data.GetSetting();
    data.SetGold("1");  // a write after whatever was found
  }
  fuzz::CheckLogLines();
  fs::remove_all(folder);
  return 0;
}
