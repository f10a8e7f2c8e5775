#include "bus/GameSetting.h"

#include "save/LevelControllerAsset.h"
#include "platform/core/Log.h"
#include "save/GameData.h"

void GameSetting::ResetGameSetting() {
  GameStatus = Status::MainMenu;
  if (gameData) gameData->Initialization();
  else LOG_ERROR("game setting has no saved-data accessor");
  if (levelController) levelController->SetLevelCredentials();
  else LOG_ERROR("game setting has no level controller");
}
