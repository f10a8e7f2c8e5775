#include "flow/GameManager.h"

#include "bus/GameSetting.h"
#include "save/LevelAdvance.h"
#include "bus/StaticEvents.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "report/CustomAnalytics.h"
#include "save/GameData.h"
#include "bus/SoundDataAsset.h"

void GameManager::OnCreate() {
  engine::Runtime::Current().SetTargetFrameRate(60);
  if (!gameSetting) {
    LOG_ERROR("GameManager has no game setting");
    return;
  }
  if (gameSetting->gameData) level_advance::RepairSavedProgress(*gameSetting->gameData);
  gameSetting->ResetGameSetting();
}

void GameManager::OnStart() {
  if (SavedLevelNumber() == 1) CustomAnalytics::LevelStart(1);
}

void GameManager::GameStartBtn() {
  StaticEvents::StartGameEvent.Raise();
  CustomAnalytics::LevelStart(SavedLevelNumber());
  if (gameSetting && gameSetting->SoundData) gameSetting->SoundData->PlayDropButtonSound(AS.Get());
}

void GameManager::Retry() { engine::Runtime::Current().Scenes().LoadScene("GamePlay"); }

int GameManager::SavedLevelNumber() const {
  return gameSetting && gameSetting->gameData ? gameSetting->gameData->GetLevelNumber() : 1;
}
