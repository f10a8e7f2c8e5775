#pragma once
// The saved-data accessor: every read and write of the game's saved values goes through here.
//
// It keeps no state of its own; the store is the state. Records are kept as compact JSON text,
// gold and the ball price as decimal amount texts. A stored record that cannot be read (not JSON,
// wrong shape) is logged and then counts as absent, so callers fall back to their defaults.
#include "flow/Level.h"
#include "flow/Setting_.h"
#include "merge/Position_Struct.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

class GameData {
 public:
  GameData() = default;
  explicit GameData(engine::KeyValueStore& store) : store_(&store) {}

  // Without a store every getter gives its default and every setter is skipped; the first such call
  // logs one error (again after the next SetStore), the others are silent.
  void SetStore(engine::KeyValueStore* store) {
    store_ = store;
    missingStoreLogged_ = false;
  }
  engine::KeyValueStore* Store() const { return store_; }

  // Marks data version 1 on the first run; later calls change nothing.
  void Initialization();
  bool GameVersionHasKey(std::int32_t veriosnnumber) const;
  void SetGameVerionKey(std::int32_t veriosnnumber, std::int32_t value);
  std::int32_t GetGameVersionKey(std::int32_t veriosnnumber) const;  // 0 when missing

  void SetGold(std::string_view currency);
  std::string GetGold() const;  // "0" when missing

  void SetLevelNumber(std::int32_t value);
  std::int32_t GetLevelNumber() const;  // 1 when missing

  bool HasKeyLevelData() const;
  void SetLevelData(const Level& level);
  // HelixLength, SlabSize and GapSize below 1 come back as 1: the tower cannot be built from less.
  Level GetLevelData() const;

  bool HasKeyBallData() const;
  void DeleteBallData();
  void SetBallData(const Position_Struct& position_Structs);
  Position_Struct GetBallData() const;

  bool HasKeyPrice() const;
  void SetPrice(std::string_view price);
  std::string GetPrice() const;  // "1" when missing

  void SetTutorial(std::int32_t value);
  std::int32_t GetTutorial() const;  // 0 when missing

  bool HasKeySetting() const;
  void SetSetting(const Setting_& setting);
  Setting_ GetSetting() const;

 private:
  const engine::KeyValueStore* Reader(const char* operation) const;
  engine::KeyValueStore* Writer(const char* operation);
  std::optional<Level> LoadLevel(const char* operation) const;
  std::optional<Position_Struct> LoadBallData(const char* operation) const;
  std::optional<Setting_> LoadSetting(const char* operation) const;

  engine::KeyValueStore* store_ = nullptr;
  mutable bool missingStoreLogged_ = false;
};
