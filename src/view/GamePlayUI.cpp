#include "view/GamePlayUI.h"

#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UIText.h"
#include "save/GameData.h"

#include <string>

void GamePlayUI::OnEnable() {
  StaticEvents::StartGameEvent.Subscribe<&GamePlayUI::GameStart>(this);
  StaticEvents::TutorialEvents.Tutorial1Event.Subscribe<&GamePlayUI::GameStart>(this);
  UpdateLevelNumberText();
}

void GamePlayUI::OnDisable() {
  StaticEvents::StartGameEvent.Unsubscribe<&GamePlayUI::GameStart>(this);
  StaticEvents::TutorialEvents.Tutorial1Event.Unsubscribe<&GamePlayUI::GameStart>(this);
}

void GamePlayUI::GameStart() {
  if (auto* menu = MainMenuDialogue.Get()) menu->SetActive(false);
  if (auto* play = GamePlayDialogue.Get()) play->SetActive(true);
  UpdateLevelNumberText();
}

void GamePlayUI::UpdateLevelNumberText() {
  engine::UIText* label = levelNumbeText.Get();
  if (!label) return;
  if (!gameSetting || !gameSetting->gameData) {
    LOG_ERROR("HUD has no saved-data accessor; the level number is not shown");
    return;
  }
  label->text = "Level " + std::to_string(gameSetting->gameData->GetLevelNumber());
}
