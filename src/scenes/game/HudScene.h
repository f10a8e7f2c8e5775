#pragma once
// The play scene's screens, built in code: the HUD (level label, gold counter, settings button, the
// main-menu overlay with the drop button and the gameplay overlay), the wallet and coin animation with their
// coin templates, the level-complete dialog with its next button, the game-over view and the settings panel.
namespace engine {
class Camera;
class Canvas;
class Runtime;
class SceneObject;
class UIButton;
class UIImage;
class UIText;
}  // namespace engine
class GameManager;
class GameOver_UI;
class GameSetting;
class GamePlayUI;
class Level_Complete_UI;
class SettingManager;

namespace scenes {

struct HudParts {
  engine::Canvas* hud = nullptr;
  GamePlayUI* gamePlayUI = nullptr;
  engine::UIText* levelLabel = nullptr;
  engine::UIText* goldLabel = nullptr;
  engine::UIImage* goldIcon = nullptr;
  engine::SceneObject* coinLanding = nullptr;  // what coins fly to: they land on the gold icon
  engine::UIButton* dropButton = nullptr;
  engine::UIButton* settingsButton = nullptr;
  engine::SceneObject* mainMenu = nullptr;
  engine::SceneObject* gamePlay = nullptr;
  engine::UIText* menuHint = nullptr;  // the menu's one-line hint (see GameHints)
  engine::UIText* turnHint = nullptr;

  engine::Canvas* winCanvas = nullptr;
  Level_Complete_UI* levelComplete = nullptr;
  engine::SceneObject* levelCompletePanel = nullptr;
  engine::UIButton* nextButton = nullptr;
  GameOver_UI* gameOver = nullptr;

  SettingManager* settings = nullptr;
  engine::SceneObject* settingsPanel = nullptr;
  engine::UIButton* soundToggle = nullptr;
  engine::UIButton* vibrationToggle = nullptr;
  engine::UIButton* settingsClose = nullptr;
};

// Colours the screenshot checks look for.
inline constexpr float kDialogPanelColor[4] = {0.13f, 0.18f, 0.36f, 0.97f};

// Everything above, wired to `setting`, the scene's `camera` (the 3D coins fly in front of it) and `game`
// (the drop and next buttons call it).
HudParts BuildHud(engine::Runtime& rt, GameSetting& setting, engine::Camera& camera, GameManager& game);

}  // namespace scenes
