// The level-advance journal (written during a win, read on the next start): any stored text, found with
// the saved level number before, at and past the journal's own. The repair never faults, always removes
// the journal, keeps an unreadable one under its backup key, and leaves readable progress behind.
#include "FuzzCheck.h"
#include "save/LevelAdvance.h"
#include "platform/store/MemoryStore.h"
#include "save/GameData.h"
#include "save/GamePrefKeys.h"
#include "save/UnreadableKeeper.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// The level number the journal names, where it names one that fits; 2 otherwise.
std::int32_t JournalLevel(const std::string& text) {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return 2;
  const auto level = json.find("Level");
  if (level == json.end() || !level->is_number_integer()) return 2;
  const auto number = level->get<std::int64_t>();
  return number >= 2 && number <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(number) : 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::int32_t named = JournalLevel(text);
  for (const std::int32_t saved : {named - 1, named, 1}) {
    engine::MemoryStore store;
    GameData game(store);
    game.SetLevelNumber(saved);
    game.SetTutorial(1);
    store.SetString(GamePrefKeys::LevelAdvance, text);
    engine::log::Clear();
    level_advance::RepairSavedProgress(game);

    FUZZ_CHECK(!store.HasKey(GamePrefKeys::LevelAdvance));
    const std::string backup = UnreadableKeeper::BackupKey(GamePrefKeys::LevelAdvance);
    if (store.HasKey(backup)) FUZZ_CHECK(store.GetString(backup, "") == text);
    FUZZ_CHECK(game.GetLevelNumber() == saved);  // the number is never changed by the repair
    // A finished advance leaves a readable record; otherwise none was written.
    if (store.HasKey(GamePrefKeys::LevelData)) FUZZ_CHECK(game.HasKeyLevelData() && saved == named);
    if (!store.HasKey(backup) && saved == named) FUZZ_CHECK(game.HasKeyLevelData());
    fuzz::CheckLogLines();
  }
  return 0;
}
