#include "flow/LevelCompleteManager.h"

#include "bus/GameSetting.h"
#include "save/LevelAdvance.h"
#include "bus/StaticEvents.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Random.h"
#include "platform/store/StoreBatch.h"
#include "report/CustomAnalytics.h"
#include "save/GameData.h"
#include "view/Level_Complete_UI.h"

#include <cstdint>
#include <exception>
#include <limits>

void LevelCompleteManager::OnEnable() {
  StaticEvents::WinEvent.Subscribe<&LevelCompleteManager::LevelComplete>(this);
}

void LevelCompleteManager::OnDisable() {
  StaticEvents::WinEvent.Unsubscribe<&LevelCompleteManager::LevelComplete>(this);
}

void LevelCompleteManager::LevelComplete(float time) {
  if (!gameSetting) {
    LOG_ERROR("level-complete manager has no game setting; the win is not taken");
    return;
  }
  if (gameSetting->IsGameDecisionStatus()) return;
  gameSetting->Set_GameStatus(GameSetting::Status::LevelComplete);
  try {
    CustomAnalytics::LevelComplete(gameSetting->gameData ? gameSetting->gameData->GetLevelNumber() : 1);
  } catch (const std::exception& e) {
    LOG_ERROR("level completed report: {}", e.what());
  }
  StopRoutine(LevelCompleteCor);
  LevelCompleteCor = StartRoutine(LevelCompleteRoutine(time));
}

engine::Routine LevelCompleteManager::LevelCompleteRoutine(float time) {
  co_await engine::WaitSeconds{time};
  const int reward = engine::Random::Shared().Range(kRewardMin, kRewardMax + 1);
  // The reward, the next level's number and its record are saved as one commit.
  engine::StoreBatch win(gameSetting && gameSetting->gameData ? gameSetting->gameData->Store() : nullptr);
  StaticEvents::CurrencyEvent.AddCurrency.Raise(reward, nullptr, 0.0f);
  StaticEvents::CurrencyEvent.SaveCurrency.Raise();
  Level_Complete_UI* dialog = level_Complete_UI.Get();
  if (dialog) {
    StaticEvents::CurrencyEvent.Array_Of_Currency_Animation_Event.Raise(reward, dialog->GoldDialogueImage.Get(),
                                                                         dialog->GoldImage.Get(), 1, 0.0f);
    dialog->ShowDialogue(reward);
  } else {
    LOG_ERROR("level-complete manager has no dialog; the reward is paid without it");
  }
  LevelProgresion();
}

void LevelCompleteManager::LevelProgresion() {
  if (!gameSetting || !gameSetting->gameData || !levelController) {
    LOG_ERROR("level-complete manager has no saved data or level controller; the level does not advance");
    return;
  }
  GameData& data = *gameSetting->gameData;
  const std::int32_t won = data.GetLevelNumber();
  // The largest level has no next one: it is played again with the grown record.
  if (won == std::numeric_limits<std::int32_t>::max()) LOG_WARN("level {} is the last level; it stays the level", won);
  const std::int32_t next = won == std::numeric_limits<std::int32_t>::max() ? won : won + 1;
  level_advance::Advance(data, *levelController, next);
}
