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

void AtLeastOne(std::int32_t& field, const char* name) {
  if (field >= 1) return;
  LOG_WARN("saved level record has {} = {}; using 1", name, field);
  field = 1;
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

void GameData::SetGameVerionKey(std::int32_t veriosnnumber, std::int32_t value) {
  if (auto* store = Writer("SetGameVerionKey")) store->SetInt(GamePrefKeys::GameVersionKey(veriosnnumber), value);
}

std::int32_t GameData::GetGameVersionKey(std::int32_t veriosnnumber) const {
  const auto* store = Reader("GetGameVersionKey");
  return store != nullptr ? store->GetInt(GamePrefKeys::GameVersionKey(veriosnnumber), 0) : 0;
}

void GameData::SetGold(std::string_view currency) {
  if (auto* store = Writer("SetGold")) store->SetString(GamePrefKeys::Gold, currency);
}

std::string GameData::GetGold() const {
  const auto* store = Reader("GetGold");
  return store != nullptr ? store->GetString(GamePrefKeys::Gold, "0") : "0";
}

void GameData::SetLevelNumber(std::int32_t value) {
  if (auto* store = Writer("SetLevelNumber")) store->SetInt(GamePrefKeys::Level, value);
}

std::int32_t GameData::GetLevelNumber() const {
  const auto* store = Reader("GetLevelNumber");
  return store != nullptr ? store->GetInt(GamePrefKeys::Level, 1) : 1;
}

std::optional<Level> GameData::LoadLevel(const char* operation) const {
  return LoadRecord<Level>(Reader(operation), GamePrefKeys::LevelData, &record_json::ParseLevel);
}

bool GameData::HasKeyLevelData() const { return LoadLevel("HasKeyLevelData").has_value(); }

void GameData::SetLevelData(const Level& level) {
  if (auto* store = Writer("SetLevelData")) store->SetString(GamePrefKeys::LevelData, record_json::ToJson(level));
}

Level GameData::GetLevelData() const {
  Level level = LoadLevel("GetLevelData").value_or(Level{});
  AtLeastOne(level.HelixLength, "HelixLength");
  AtLeastOne(level.SlabSize, "SlabSize");
  AtLeastOne(level.GapSize, "GapSize");
  return level;
}

std::optional<Position_Struct> GameData::LoadBallData(const char* operation) const {
  return LoadRecord<Position_Struct>(Reader(operation), GamePrefKeys::BallData,
                                     &record_json::ParsePositionStruct);
}

bool GameData::HasKeyBallData() const { return LoadBallData("HasKeyBallData").has_value(); }

void GameData::DeleteBallData() {
  if (auto* store = Writer("DeleteBallData")) store->DeleteKey(GamePrefKeys::BallData);
}

void GameData::SetBallData(const Position_Struct& position_Structs) {
  if (auto* store = Writer("SetBallData")) {
    store->SetString(GamePrefKeys::BallData, record_json::ToJson(position_Structs));
  }
}

Position_Struct GameData::GetBallData() const { return LoadBallData("GetBallData").value_or(Position_Struct{}); }

bool GameData::HasKeyPrice() const {
  const auto* store = Reader("HasKeyPrice");
  return store != nullptr && store->HasKey(GamePrefKeys::Price);
}

void GameData::SetPrice(std::string_view price) {
  if (auto* store = Writer("SetPrice")) store->SetString(GamePrefKeys::Price, price);
}

std::string GameData::GetPrice() const {
  const auto* store = Reader("GetPrice");
  return store != nullptr ? store->GetString(GamePrefKeys::Price, "1") : "1";
}

void GameData::SetTutorial(std::int32_t value) {
  if (auto* store = Writer("SetTutorial")) store->SetInt(GamePrefKeys::Tutorial, value);
}

std::int32_t GameData::GetTutorial() const {
  const auto* store = Reader("GetTutorial");
  return store != nullptr ? store->GetInt(GamePrefKeys::Tutorial, 0) : 0;
}

std::optional<Setting_> GameData::LoadSetting(const char* operation) const {
  return LoadRecord<Setting_>(Reader(operation), GamePrefKeys::Setting, &record_json::ParseSetting);
}

bool GameData::HasKeySetting() const { return LoadSetting("HasKeySetting").has_value(); }

void GameData::SetSetting(const Setting_& setting) {
  if (auto* store = Writer("SetSetting")) store->SetString(GamePrefKeys::Setting, record_json::ToJson(setting));
}

Setting_ GameData::GetSetting() const { return LoadSetting("GetSetting").value_or(Setting_{}); }
