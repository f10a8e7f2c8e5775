#include "flow/GameManager.h"

#include "flow/GameSetting.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

void GameManager::OnCreate() {
  engine::Runtime::Current().SetTargetFrameRate(60);
  if (gameSetting) gameSetting->ResetGameSetting();
  else LOG_ERROR("GameManager has no game setting");
}

void GameManager::Retry() { engine::Runtime::Current().Scenes().LoadScene("GamePlay"); }
