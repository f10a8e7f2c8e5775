/*
 * Commits a won level's number and grown record together, and at start-up settles what an
 * interrupted save left behind. That repair has two steps over the same GameData: a leftover
 * journal is finished or dropped by comparing its level with the saved one, then the tutorial
 * marker is checked against the saved level. The journal key itself is read and deleted directly
 * in the store.
 */
#include "save/LevelAdvance.h"

#include "save/LevelControllerAsset.h"
#include "save/TutorialStepRepair.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreBatch.h"
#include "save/GameData.h"
#include "save/GamePrefKeys.h"
#include "save/RecordJson.h"
#include "save/UnreadableKeeper.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace level_advance {
namespace {

struct Journal {
  std::int32_t level = 0;
  Level record;
};

std::optional<Journal> FromText(const std::string& text, std::string& error) {
  const auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  const auto level = parsed.find("Level");
  const auto record = parsed.find("LevelData");
  if (level == parsed.end() || !level->is_number_integer() || record == parsed.end()) {
    error = "no level number or no record";
    return std::nullopt;
  }
  const auto number = level->get<std::int64_t>();
  // A win leads to level 2 at the lowest. An unsigned number beyond the signed 64-bit range turns
  // negative in the conversion above, so it is refused here too.
  if (number < 2 || number > INT32_MAX) {
    error = "level number " + std::to_string(number);
    return std::nullopt;
  }
  auto grown = record_json::ParseLevel(record->dump(), error);
  if (!grown) return std::nullopt;
  return Journal{std::int32_t(number), *grown};
}

// The writes of an advance that come after the level number (what LevelProgression stores); each may be
// repeated.
void WriteRest(GameData& data, std::int32_t nextLevel, const Level& record) {
  if (nextLevel == 2) {
    // Raised only from below 1, so repeating this write cannot throw a marker already at 2 back to
    // 1.
    if (data.GetTutorial() < 1) data.SetTutorial(1);
    data.DeleteBallData();
  }
  data.SetLevelData(record);
}

void FinishOrDropJournal(GameData& data, engine::KeyValueStore& store) {
  if (!store.HasKey(GamePrefKeys::LevelAdvance)) return;
  engine::StoreBatch repair(store);  // the rest of the advance and the journal's end: one commit
  std::string error;
  const auto journal = FromText(store.GetString(GamePrefKeys::LevelAdvance, ""), error);
  // The saved level decides the case. For a journal to level 5, a saved 5 gets the remaining
  // writes, a saved 4 replays level 4, and a saved 7 is only logged; the journal goes in all
  // three.
  const std::int32_t saved = data.GetLevelNumber();
  if (!journal) {
    // Kept under its backup key (with the one line) before it is removed.
    UnreadableKeeper().Keep(store, GamePrefKeys::LevelAdvance, "level advance: " + error,
                            "playing level " + std::to_string(saved) + " as saved");
  } else if (saved == journal->level) {
    LOG_WARN("the last run stopped while saving the win of level {}; finishing it", saved - 1);
    WriteRest(data, journal->level, journal->record);
  } else if (saved == journal->level - 1) {
    LOG_WARN("the last run stopped before the win of level {} was saved; playing it again", saved);
  } else {
    LOG_ERROR("level advance to {} does not follow saved level {}; playing level {}", journal->level, saved, saved);
  }
  store.DeleteKey(GamePrefKeys::LevelAdvance);
}

}  // namespace

void Advance(GameData& data, LevelControllerAsset& levels, std::int32_t nextLevel) {
  // Held in a named variable so that it lives until the function returns and spans both writes
  // below. LevelProgression writes through the asset's own source, which must therefore lead to
  // the same saved data.
  auto advance = data.OneCommit();
  data.SetLevelNumber(nextLevel);
  levels.LevelProgression(nextLevel);
}

void RepairSavedProgress(GameData& data) {
  if (engine::KeyValueStore* store = data.Store()) FinishOrDropJournal(data, *store);
  tutorial_step::Repair(data);
}

}  // namespace level_advance
