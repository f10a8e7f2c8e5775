#pragma once
// The first-run tutorial: whether it is done, and the easy record of the tutorial level.
#include "save/Level.h"

class GameData;

class Tutorial {
 public:
  Tutorial() = delete;

  // True once level 1 has been won (the saved tutorial marker is above 0).
  static bool IsTutorialComplete(const GameData& gameData);
  // `v` with the tutorial tower's values: 10 levels high, first slabs of 7 parts, no special slabs.
  static Level TutorialSetting(Level v);
};
