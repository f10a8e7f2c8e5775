#include "save/GameData.h"

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "save/GamePrefKeys.h"
#include "save/LogExcerpt.h"
#include "save/RecordJson.h"

#include "save/CurrencyData.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr std::int32_t kDataVersion = 1;

using Kind = engine::KeyValueStore::Kind;

bool IsDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Why a value of this kind cannot be what its key holds (integer keys never see Integer, text keys never Text).
const char* WrongKind(Kind kind) {
  if (kind == Kind::Integer) return "an integer where text belongs";
  if (kind == Kind::Text) return "text where a whole number belongs";
  return "neither text nor a 32-bit integer";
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

engine::KeyValueStore* GameData::Writer(const char* operation, std::string_view key) {
  Reader(operation);
  unreadable_.Forget(key);
  return store_;
}

std::int32_t GameData::ReadInt(const char* operation, std::string_view key, std::int32_t fallback) const {
  const auto* store = Reader(operation);
  if (store == nullptr) return fallback;
  const Kind kind = store->KindOf(key);
  if (kind == Kind::Integer) return store->GetInt(key, fallback);
  if (kind != Kind::Missing) unreadable_.Keep(*store_, key, WrongKind(kind), "using " + std::to_string(fallback));
  return fallback;
}

std::optional<std::string> GameData::ReadText(const char* operation, std::string_view key) const {
  const auto* store = Reader(operation);
  if (store == nullptr) return std::nullopt;
  const Kind kind = store->KindOf(key);
  if (kind == Kind::Text) return store->GetString(key, "");
  if (kind != Kind::Missing) unreadable_.Keep(*store_, key, WrongKind(kind), "treated as missing");
  return std::nullopt;
}

// The stored amount, or nothing when it is missing or not an amount.
std::optional<std::string> GameData::ReadAmount(const char* operation, std::string_view key) const {
  std::optional<std::string> text = ReadText(operation, key);
  if (!text) return std::nullopt;
  std::string amount = std::move(*text);
  if (!IsDigits(amount)) {
    unreadable_.Keep(*store_, key, "an amount is digits only", "treated as missing");
    return std::nullopt;
  }
  if (amount.size() <= CurrencyData::kMaxDigits) return amount;
  amount = CurrencyData::RemoveUnnecessaryZero(amount);
  if (amount.size() <= CurrencyData::kMaxDigits) return amount;
  unreadable_.Keep(*store_, key, std::to_string(amount.size()) + " digits, more than an amount holds",
                   "using the largest amount");
  return std::string(CurrencyData::kMaxDigits, '9');
}

// The record under `key`, or nothing when it is missing or unreadable.
template <typename Record>
std::optional<Record> GameData::LoadRecord(const char* operation, std::string_view key,
                                           std::optional<Record> (*parse)(std::string_view, std::string&)) const {
  const std::optional<std::string> text = ReadText(operation, key);
  if (!text) return std::nullopt;
  std::string error;
  auto record = parse(*text, error);
  if (!record) unreadable_.Keep(*store_, key, error, "treated as missing");
  return record;
}

void GameData::Initialization() {
  if (!GameVersionHasKey(kDataVersion)) SetGameVerionKey(kDataVersion, 1);
}

bool GameData::GameVersionHasKey(std::int32_t veriosnnumber) const {
  const auto* store = Reader("GameVersionHasKey");
  return store != nullptr && store->HasKey(GamePrefKeys::GameVersionKey(veriosnnumber));
}

bool GameData::SetGameVerionKey(std::int32_t veriosnnumber, std::int32_t value) {
  auto* store = Writer("SetGameVerionKey", GamePrefKeys::GameVersionKey(veriosnnumber));
  return store != nullptr && store->SetInt(GamePrefKeys::GameVersionKey(veriosnnumber), value);
}

std::int32_t GameData::GetGameVersionKey(std::int32_t veriosnnumber) const {
  const auto* store = Reader("GetGameVersionKey");
  return store != nullptr ? store->GetInt(GamePrefKeys::GameVersionKey(veriosnnumber), 0) : 0;
}

bool GameData::SetGold(std::string_view currency) {
  auto* store = Writer("SetGold", GamePrefKeys::Gold);
  return store != nullptr && store->SetString(GamePrefKeys::Gold, currency);
}

std::string GameData::GetGold() const { return ReadAmount("GetGold", GamePrefKeys::Gold).value_or("0"); }

bool GameData::SetLevelNumber(std::int32_t value) {
  auto* store = Writer("SetLevelNumber", GamePrefKeys::Level);
  return store != nullptr && store->SetInt(GamePrefKeys::Level, value);
}

std::int32_t GameData::GetLevelNumber() const {
  const std::int32_t number = ReadInt("GetLevelNumber", GamePrefKeys::Level, 1);
  if (number >= 1) return number;
  if (number != reportedLevelNumber_) {
    LOG_WARN("saved level number is {}; playing level 1", number);
    reportedLevelNumber_ = number;
  }
  return 1;
}

std::optional<Level> GameData::LoadLevel(const char* operation) const {
  return LoadRecord<Level>(operation, GamePrefKeys::LevelData, &record_json::ParseLevel);
}

bool GameData::HasKeyLevelData() const { return LoadLevel("HasKeyLevelData").has_value(); }

bool GameData::SetLevelData(const Level& level) {
  auto* store = Writer("SetLevelData", GamePrefKeys::LevelData);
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
  return LoadRecord<Position_Struct>(operation, GamePrefKeys::BallData, &record_json::ParsePositionStruct);
}

bool GameData::HasKeyBallData() const { return LoadBallData("HasKeyBallData").has_value(); }

bool GameData::DeleteBallData() {
  auto* store = Writer("DeleteBallData", GamePrefKeys::BallData);
  return store != nullptr && store->DeleteKey(GamePrefKeys::BallData);
}

bool GameData::SetBallData(const Position_Struct& position_Structs) {
  auto* store = Writer("SetBallData", GamePrefKeys::BallData);
  return store != nullptr && store->SetString(GamePrefKeys::BallData, record_json::ToJson(position_Structs));
}

Position_Struct GameData::GetBallData() const {
  auto layout = LoadBallData("GetBallData");
  if (!layout) return Position_Struct{};
  CheckBallLayout(*layout);
  return *layout;
}

// The stored price, or nothing when it is missing, not an amount, or more than the wallet can spend: the
// wallet spends a price as a 32-bit number, so a larger one could never buy a ball.
std::optional<std::string> GameData::ReadPrice(const char* operation) const {
  std::optional<std::string> price = ReadText(operation, GamePrefKeys::Price);
  if (!price) return std::nullopt;
  if (!IsDigits(*price)) {
    unreadable_.Keep(*store_, GamePrefKeys::Price, "an amount is digits only", "treated as missing");
    return std::nullopt;
  }
  const std::string value = CurrencyData::RemoveUnnecessaryZero(*price);
  const std::string largest = std::to_string(std::numeric_limits<std::int32_t>::max());
  if (value.size() > largest.size() || (value.size() == largest.size() && value > largest)) {
    unreadable_.Keep(*store_, GamePrefKeys::Price, "a price beyond 32 bits cannot be paid", "treated as missing");
    return std::nullopt;
  }
  // Shown as stored; leading zeros beyond an amount's length are dropped.
  if (price->size() > CurrencyData::kMaxDigits) return value;
  return price;
}

void GameData::KeepBallDataBeforeRepair(std::string_view why, std::string_view repair) {
  if (store_ != nullptr && store_->HasKey(GamePrefKeys::BallData))
    unreadable_.Keep(*store_, GamePrefKeys::BallData, why, repair);
}

bool GameData::HasKeyPrice() const { return ReadPrice("HasKeyPrice").has_value(); }

bool GameData::SetPrice(std::string_view price) {
  auto* store = Writer("SetPrice", GamePrefKeys::Price);
  return store != nullptr && store->SetString(GamePrefKeys::Price, price);
}

std::string GameData::GetPrice() const { return ReadPrice("GetPrice").value_or("1"); }

bool GameData::SetTutorial(std::int32_t value) {
  auto* store = Writer("SetTutorial", GamePrefKeys::Tutorial);
  return store != nullptr && store->SetInt(GamePrefKeys::Tutorial, value);
}

bool GameData::SetDamageSlabTold() {
  auto* store = Writer("SetDamageSlabTold", GamePrefKeys::DamageSlabTold);
  return store != nullptr && store->SetInt(GamePrefKeys::DamageSlabTold, 1);
}

bool GameData::GetDamageSlabTold() const { return ReadInt("GetDamageSlabTold", GamePrefKeys::DamageSlabTold, 0) != 0; }

std::int32_t GameData::GetTutorial() const {
  return ReadInt("GetTutorial", GamePrefKeys::Tutorial, 0);
}

std::optional<Setting_> GameData::LoadSetting(const char* operation) const {
  return LoadRecord<Setting_>(operation, GamePrefKeys::Setting, &record_json::ParseSetting);
}

bool GameData::HasKeySetting() const { return LoadSetting("HasKeySetting").has_value(); }

bool GameData::SetSetting(const Setting_& setting) {
  auto* store = Writer("SetSetting", GamePrefKeys::Setting);
  return store != nullptr && store->SetString(GamePrefKeys::Setting, record_json::ToJson(setting));
}

Setting_ GameData::GetSetting() const { return LoadSetting("GetSetting").value_or(Setting_{}); }
