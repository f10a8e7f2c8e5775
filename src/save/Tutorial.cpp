/*
 * Reads the tutorial marker and eases a level record; its argument is a copy, leaving the caller's
 * untouched.
 */
#include "save/Tutorial.h"

#include "save/GameData.h"

bool Tutorial::IsTutorialComplete(const GameData& gameData) { return gameData.GetTutorial() > 0; }

Level Tutorial::TutorialSetting(Level v) {
  v.HelixLength = 10;
  v.GapSize = 7;
  v.NeutralSlab = 0;
  v.DamageSlab = 0;
  v.GoldenSlab = 0;
  v.SlabHealthCount = 300;
  return v;
}
