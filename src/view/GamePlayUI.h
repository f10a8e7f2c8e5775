#pragma once
// The HUD: shows the level number and swaps the main-menu overlay for the gameplay overlay once the
// level starts (drop pressed, or the tutorial level beginning).
#include "platform/core/Component.h"

namespace engine {
class SceneObject;
class UIText;
}  // namespace engine
class GameSetting;

class GamePlayUI : public engine::Component {
  ENGINE_COMPONENT(GamePlayUI)
 public:
  engine::Ref<engine::UIText> levelNumbeText;
  GameSetting* gameSetting = nullptr;
  engine::Ref<engine::SceneObject> MainMenuDialogue;  // shown before the level starts
  engine::Ref<engine::SceneObject> GamePlayDialogue;  // shown while the level is played

  void OnEnable() override;
  void OnDisable() override;

  // Handler of StartGameEvent and TutorialEvents.Tutorial1Event.
  void GameStart();
  // "Level " and the saved level number.
  void UpdateLevelNumberText();
};
