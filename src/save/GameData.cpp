#include "save/GameData.h"

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "save/GamePrefKeys.h"
#include "save/LogExcerpt.h"
#include "save/RecordJson.h"

namespace {

constexpr std::int32_t kDataVersion = 1;

template <typename Record>
using Parser = std::optional<Record> (*)(std::string_view, std::string&);

// The record under `key`, or nothing when it is missing or unreadable. An unreadable text is logged
// (never deleted here) so that it can still be looked at once a fresh record replaces it.
template <typename Record>
std::optional<Record> LoadRecord(const engine::KeyValueStore* store, std::string_view key, Parser<Record> parse) {
  if (store == nullptr || !store->HasKey(key)) return std::nullopt;
  const std::string text = store->GetString(key, "");
  std::string error;
  auto record = parse(text, error);
  if (!record) {
    LOG_ERROR("saved record \"{}\" is unreadable and is treated as missing ({}): {}", key, error, LogExcerpt(text));
  }
  return record;
}

void AtLeast(std::int32_t& field, std::int32_t lowest, const char* name) {
  if (field >= lowest) return;
  LOG_WARN("saved level record has {} = {}; using {}", name, field, lowest);
  field = lowest;
}

// One line for a saved layout that no merge table can hold, naming the first entry out of range.
void CheckBallLayout(const Position_Struct& layout) {
  const auto& levels = layout.Level;
  if (levels.empty() || levels.size() > GameData::kMostTableSlots) {
    LOG_WARN("saved ball layout has {} slots; the merge table fits it to its own", levels.size());
    return;
  }
  for (std::size_t slot = 0; slot < levels.size(); ++slot) {
    if (levels[slot] >= 0 && levels[slot] <= GameData::kHighestBallLevel) continue;
    LOG_WARN("saved ball layout holds level {} in slot {} (levels run from 0, empty, to {}); the merge table "
             "fits it",
             levels[slot], slot, GameData::kHighestBallLevel);
    return;
  }
}

}  // namespace

const engine::KeyValueStore* GameData::Reader(const char* operation) const {
  if (store_ == nullptr && !missingStoreLogged_) {
    missingStoreLogged_ = true;
    LOG_ERROR("GameData::{} without a store: saved data reads as defaults and nothing is saved", operation);
  }
  return store_;
}

engine::KeyValueStore* GameData::Writer(const char* operation) {
  Reader(operation);
  return store_;
}

void GameData::Initialization() {
  if (!GameVersionHasKey(kDataVersion)) SetGameVerionKey(kDataVersion, 1);
}

bool GameData::GameVersionHasKey(std::int32_t veriosnnumber) const {
  const auto* store = Reader("GameVersionHasKey");
  return store != nullptr && store->HasKey(GamePrefKeys::GameVersionKey(veriosnnumber));
}

bool GameData::SetGameVerionKey(std::int32_t veriosnnumber, std::int32_t value) {
  auto* store = Writer("SetGameVerionKey");
  return store != nullptr && store->SetInt(GamePrefKeys::GameVersionKey(veriosnnumber), value);
}

std::int32_t GameData::GetGameVersionKey(std::int32_t veriosnnumber) const {
  const auto* store = Reader("GetGameVersionKey");
  return store != nullptr ? store->GetInt(GamePrefKeys::GameVersionKey(veriosnnumber), 0) : 0;
}

bool GameData::SetGold(std::string_view currency) {
  auto* store = Writer("SetGold");
  return store != nullptr && store->SetString(GamePrefKeys::Gold, currency);
}

std::string GameData::GetGold() const {
  const auto* store = Reader("GetGold");
  return store != nullptr ? store->GetString(GamePrefKeys::Gold, "0") : "0";
}

bool GameData::SetLevelNumber(std::int32_t value) {
  auto* store = Writer("SetLevelNumber");
  return store != nullptr && store->SetInt(GamePrefKeys::Level, value);
}

std::int32_t GameData::GetLevelNumber() const {
  const auto* store = Reader("GetLevelNumber");
  const std::int32_t number = store != nullptr ? store->GetInt(GamePrefKeys::Level, 1) : 1;
  if (number >= 1) return number;
  if (number != reportedLevelNumber_) {
    LOG_WARN("saved level number is {}; playing level 1", number);
    reportedLevelNumber_ = number;
  }
  return 1;
}

std::optional<Level> GameData::LoadLevel(const char* operation) const {
  return LoadRecord<Level>(Reader(operation), GamePrefKeys::LevelData, &record_json::ParseLevel);
}

bool GameData::HasKeyLevelData() const { return LoadLevel("HasKeyLevelData").has_value(); }

bool GameData::SetLevelData(const Level& level) {
  auto* store = Writer("SetLevelData");
  return store != nullptr && store->SetString(GamePrefKeys::LevelData, record_json::ToJson(level));
}

Level GameData::GetLevelData() const {
  Level level = LoadLevel("GetLevelData").value_or(Level{});
  AtLeast(level.HelixLength, 1, "HelixLength");
  AtLeast(level.SlabSize, 1, "SlabSize");
  AtLeast(level.GapSize, 1, "GapSize");
  AtLeast(level.GapRepeatRate, 0, "GapRepeatRate");
  AtLeast(level.SlabHealthCount, 0, "SlabHealthCount");
  AtLeast(level.SlabHealthIncrementFactor, 0, "SlabHealthIncrementFactor");
  return level;
}

std::optional<Position_Struct> GameData::LoadBallData(const char* operation) const {
  return LoadRecord<Position_Struct>(Reader(operation), GamePrefKeys::BallData,
                                     &record_json::ParsePositionStruct);
}

bool GameData::HasKeyBallData() const { return LoadBallData("HasKeyBallData").has_value(); }

bool GameData::DeleteBallData() {
  auto* store = Writer("DeleteBallData");
  return store != nullptr && store->DeleteKey(GamePrefKeys::BallData);
}

bool GameData::SetBallData(const Position_Struct& position_Structs) {
  auto* store = Writer("SetBallData");
  return store != nullptr && store->SetString(GamePrefKeys::BallData, record_json::ToJson(position_Structs));
}

Position_Struct GameData::GetBallData() const {
  auto layout = LoadBallData("GetBallData");
  if (!layout) return Position_Struct{};
  CheckBallLayout(*layout);
  return *layout;
}

bool GameData::HasKeyPrice() const {
  const auto* store = Reader("HasKeyPrice");
  return store != nullptr && store->HasKey(GamePrefKeys::Price);
}

bool GameData::SetPrice(std::string_view price) {
  auto* store = Writer("SetPrice");
  return store != nullptr && store->SetString(GamePrefKeys::Price, price);
}

std::string GameData::GetPrice() const {
  const auto* store = Reader("GetPrice");
  return store != nullptr ? store->GetString(GamePrefKeys::Price, "1") : "1";
}

bool GameData::SetTutorial(std::int32_t value) {
  auto* store = Writer("SetTutorial");
  return store != nullptr && store->SetInt(GamePrefKeys::Tutorial, value);
}

std::int32_t GameData::GetTutorial() const {
  const auto* store = Reader("GetTutorial");
  return store != nullptr ? store->GetInt(GamePrefKeys::Tutorial, 0) : 0;
}

std::optional<Setting_> GameData::LoadSetting(const char* operation) const {
  return LoadRecord<Setting_>(Reader(operation), GamePrefKeys::Setting, &record_json::ParseSetting);
}

bool GameData::HasKeySetting() const { return LoadSetting("HasKeySetting").has_value(); }

bool GameData::SetSetting(const Setting_& setting) {
  auto* store = Writer("SetSetting");
  return store != nullptr && store->SetString(GamePrefKeys::Setting, record_json::ToJson(setting));
}

Setting_ GameData::GetSetting() const { return LoadSetting("GetSetting").value_or(Setting_{}); }
