#pragma once
// Holds the record of the level being played and the first level's record, and grows the stored
// record after every win.
#include "save/Level.h"

#include <cstdint>
#include <functional>

class GameData;

class LevelControllerAsset {
 public:
  // Record of the level being played; read by the helix builder.
  Level CurrentLevel;

  // The first level's record (set up with the scene data).
  void SetDefaultLevel(const Level& level) { defaultLevel = level; }
  const Level& DefaultLevel() const { return defaultLevel; }

  // Where the saved data is (set up with the scene data): the game setting's gameData, asked at every use,
  // so the accessor is wired in one place only.
  void SetSavedData(std::function<GameData*()> source) { savedData = std::move(source); }

  // Loads CurrentLevel from the saved record; on the first run copies the first level's record and
  // saves it at once. Returns a copy of CurrentLevel.
  Level SetLevelCredentials();

  // After a win: saves the record of level `levelNumber` (the next one to play) grown from
  // CurrentLevel, which itself stays as it is until the next SetLevelCredentials. Reaching level 2
  // completes the tutorial and clears the saved merge table.
  void LevelProgression(std::int32_t levelNumber);
  // The record LevelProgression(levelNumber) saves, without saving anything.
  Level NextRecord(std::int32_t levelNumber) const;

 private:
  // The saved data, or null when there is none (or no source).
  GameData* SavedData() const;

  Level defaultLevel;
  std::function<GameData*()> savedData;
};
