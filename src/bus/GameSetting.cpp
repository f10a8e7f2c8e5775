/*
 * Puts the shared status back to the main menu and answers whether the tutorial is done, working
 * through linked assets that may be absent.
 */
#include "bus/GameSetting.h"

#include "save/LevelControllerAsset.h"
#include "platform/core/Log.h"
#include "save/GameData.h"
#include "save/Tutorial.h"

void GameSetting::ResetGameSetting() {
  GameStatus = Status::MainMenu;
  if (gameData) gameData->Initialization();
  else LOG_ERROR("game setting has no saved-data accessor");
  // Runs even when the saved-data link is missing, as each link is tested on its own.
  if (levelController) levelController->SetLevelCredentials();
  else LOG_ERROR("game setting has no level controller");
}

bool GameSetting::IsTutorialComplete() const {
  if (!gameData) {
    LOG_ERROR("game setting has no saved-data accessor; the tutorial counts as not done");
    return false;
  }
  return Tutorial::IsTutorialComplete(*gameData);
}
