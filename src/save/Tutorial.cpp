#include "save/Tutorial.h"

#include "bus/GameSetting.h"
#include "platform/core/Log.h"
#include "save/GameData.h"

bool Tutorial::IsTutorialComplete(const GameData& gameData) { return gameData.GetTutorial() > 0; }

bool Tutorial::IsTutorialComplete(const GameSetting& gameSetting) {
  if (!gameSetting.gameData) {
    LOG_ERROR("game setting has no saved-data accessor; the tutorial counts as not done");
    return false;
  }
  return IsTutorialComplete(*gameSetting.gameData);
}

Level Tutorial::TutorialSetting(Level v) {
  v.HelixLength = 10;
  v.GapSize = 7;
  v.NeutralSlab = 0;
  v.DamageSlab = 0;
  v.GoldenSlab = 0;
  v.SlabHealthCount = 300;
  return v;
}
