#pragma once
// The shared status and settings asset: the level's decision status, the in-memory settings and the
// links to the other shared assets. Lives for the whole run.
#include "save/Setting_.h"

#include <cstdint>

class GameData;
class SoundDataAsset;
class LevelControllerAsset;

class GameSetting {
 public:
  enum class Status : std::int32_t { MainMenu = 0, LevelComplete = 1, GameOver = 2 };

  Status GameStatus = Status::MainMenu;
  GameData* gameData = nullptr;
  SoundDataAsset* SoundData = nullptr;
  LevelControllerAsset* levelController = nullptr;
  Setting_ setting{false, true};

  // Back to MainMenu, data version marked, the current level record loaded (or created).
  void ResetGameSetting();
  void Set_GameStatus(Status s) { GameStatus = s; }
  bool IsMainMenuStatus() const { return GameStatus == Status::MainMenu; }
  bool IsGameDecisionStatus() const {
    return GameStatus == Status::LevelComplete || GameStatus == Status::GameOver;
  }
  bool IsLevelCompleteStatus() const { return GameStatus == Status::LevelComplete; }
  bool IsGameOverStatus() const { return GameStatus == Status::GameOver; }
  // Tutorial::IsTutorialComplete of the saved data; not done (one error line) without it.
  bool IsTutorialComplete() const;
};
