#pragma once
// The saved-data accessor: every read and write of the game's saved values goes through here.
//
// It keeps no state of its own; the store is the state. Records are kept as compact JSON text,
// gold and the ball price as decimal amount texts. A stored value that cannot be read (a record that
// is not JSON or has the wrong shape, an amount that is not digits, text where a number belongs, a
// value of the wrong kind) counts as absent, so callers fall back to their defaults; the first time it
// is found it is copied under a backup key (UnreadableKeeper) with one log line, so the default written
// over it later destroys nothing. A stored value that cannot be right (a level number below 1, a
// negative count) is logged and mended in the copy handed out, never in the store. Stored texts reach
// the log only through LogExcerpt.
//
// Setters return whether the value reached the store's lasting storage; the store itself logs why
// not, so callers that cannot do anything about it may ignore the result.
#include "save/Level.h"
#include "save/Setting_.h"
#include "save/Position_Struct.h"
#include "platform/store/StoreBatch.h"
#include "save/UnreadableKeeper.h"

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
    unreadable_.ForgetAll();
  }
  engine::KeyValueStore* Store() const { return store_; }
  // One player action is one commit: every write made while the returned batch lives reaches the store
  // together or not at all (a merge, a purchase, a win). Without a store it does nothing.
  [[nodiscard]] engine::StoreBatch OneCommit() const { return engine::StoreBatch(store_); }

  // Marks data version 1 on the first run; later calls change nothing.
  void Initialization();
  bool GameVersionHasKey(std::int32_t veriosnnumber) const;
  bool SetGameVerionKey(std::int32_t veriosnnumber, std::int32_t value);
  std::int32_t GetGameVersionKey(std::int32_t veriosnnumber) const;  // 0 when missing

  bool SetGold(std::string_view currency);
  // "0" when missing or not an amount; an amount longer than 96 digits comes back as 96 nines.
  std::string GetGold() const;

  bool SetLevelNumber(std::int32_t value);
  std::int32_t GetLevelNumber() const;  // 1 when missing; a stored number below 1 reads as 1

  bool HasKeyLevelData() const;
  bool SetLevelData(const Level& level);
  // HelixLength, SlabSize and GapSize below 1 come back as 1: the tower cannot be built from less.
  // Negative counts (GapRepeatRate, SlabHealthCount, SlabHealthIncrementFactor) come back as 0.
  Level GetLevelData() const;

  bool HasKeyBallData() const;
  bool DeleteBallData();
  bool SetBallData(const Position_Struct& position_Structs);
  // Handed out as stored: the merge table fits it to its slots. A layout that no table can hold (no
  // entries, more than kMostTableSlots, a level below 0 or above kHighestBallLevel) is logged here.
  Position_Struct GetBallData() const;
  // The stored layout had to be changed to fit the table: keeps it as it was under "BallData.unreadable"
  // (UnreadableKeeper, one log line saying `why` and what the table holds instead) before it is replaced.
  void KeepBallDataBeforeRepair(std::string_view why, std::string_view repair);
  static constexpr std::size_t kMostTableSlots = 64;
  static constexpr std::int32_t kHighestBallLevel = 30;  // beyond, a ball's hit points pass 32 bits

  // False when the stored price is not an amount or cannot be paid (beyond 32 bits: the wallet spends
  // prices as 32-bit numbers), so a fresh one is stored; the unreadable one is kept.
  bool HasKeyPrice() const;
  bool SetPrice(std::string_view price);
  std::string GetPrice() const;  // "1" when missing, not an amount or beyond 32 bits

  bool SetTutorial(std::int32_t value);
  std::int32_t GetTutorial() const;  // 0 when missing

  bool SetDamageSlabTold();
  bool GetDamageSlabTold() const;  // false when missing

  bool HasKeySetting() const;
  bool SetSetting(const Setting_& setting);
  Setting_ GetSetting() const;

 private:
  const engine::KeyValueStore* Reader(const char* operation) const;
  // Forgets that `key` held an unreadable value: it is about to be replaced.
  engine::KeyValueStore* Writer(const char* operation, std::string_view key);
  std::int32_t ReadInt(const char* operation, std::string_view key, std::int32_t fallback) const;
  // The text under `key`; nothing when it is missing or holds another kind (kept as unreadable).
  std::optional<std::string> ReadText(const char* operation, std::string_view key) const;
  std::optional<std::string> ReadAmount(const char* operation, std::string_view key) const;
  std::optional<std::string> ReadPrice(const char* operation) const;
  template <typename Record>
  std::optional<Record> LoadRecord(const char* operation, std::string_view key,
                                   std::optional<Record> (*parse)(std::string_view, std::string&)) const;
  std::optional<Level> LoadLevel(const char* operation) const;
  std::optional<Position_Struct> LoadBallData(const char* operation) const;
  std::optional<Setting_> LoadSetting(const char* operation) const;

  engine::KeyValueStore* store_ = nullptr;
  // The last impossible level number logged, so that the many readers of the number log it once.
  mutable std::int32_t reportedLevelNumber_ = 1;
  mutable bool missingStoreLogged_ = false;
  mutable UnreadableKeeper unreadable_;
};
