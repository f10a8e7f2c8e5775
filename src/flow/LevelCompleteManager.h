#pragma once
// The win: decided once per play of the level, reported at once, then after the delay the reward is paid
// and saved, the coins fly, the level-complete dialog opens and the saved level moves on to the next one.
// It loads no scene: the dialog's next button does (GameManager::Retry).
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class GameSetting;
class LevelControllerAsset;
class Level_Complete_UI;

class LevelCompleteManager : public engine::Component {
  ENGINE_COMPONENT(LevelCompleteManager)
 public:
  static constexpr int kRewardMin = 10, kRewardMax = 19;  // gold paid for a win, both ends included

  engine::Ref<Level_Complete_UI> level_Complete_UI;
  GameSetting* gameSetting = nullptr;
  LevelControllerAsset* levelController = nullptr;
  engine::RoutineHandle LevelCompleteCor;

  void OnEnable() override;
  void OnDisable() override;

  // Handler of WinEvent; `time` is the wait before the reward.
  void LevelComplete(float time);

 private:
  engine::Routine LevelCompleteRoutine(float time);
  void LevelProgresion();
};
