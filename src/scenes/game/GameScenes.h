#pragma once
// The game's scenes, built in code: the boot scene (publisher SDK start), the splash, the loading screen with
// its bar, and the play scene. The game starts at the boot scene; the loading screen loads "Gameplay" (scene
// names are matched without regard to letter case, so it is the play scene "GamePlay").
#include "scenes/balls/BallScene.h"
#include "scenes/game/HudScene.h"
#include "scenes/merge/MergeTableScene.h"
#include "scenes/tower/PlayTower.h"

namespace engine {
class Camera;
class Runtime;
}  // namespace engine
class Ball_Drop_Scenario_Manager;
class GameManager;
class GameOverManager;
class LevelCompleteManager;

namespace scenes {

struct GameAssets;

inline constexpr const char* kBootScene = "Boot";
inline constexpr const char* kSplashScene = "SplashScene";
inline constexpr const char* kLoadingScene = "Loading";
inline constexpr const char* kPlayScene = "GamePlay";

// The play scene's menu view: the merge table across the lower half of the screen above the buttons, the
// funnels and the tower top behind it, the top bar over the sky. The loss flies back to this place and turn
// (at a slightly narrower field of view), so the reload starts where the flight ended.
inline constexpr glm::vec3 kMenuCameraPosition{0.0f, 7.51f, -5.92f};
inline constexpr glm::vec3 kMenuCameraEuler{40.0f, 0.0f, 0.0f};
inline constexpr float kMenuFieldOfView = 42.0f;
inline constexpr float kLossFieldOfView = 40.0f;

inline constexpr float kSplashSeconds = 1.5f;
inline constexpr float kLoadingSeconds = 2.0f;

struct PlayScene {
  engine::Camera* camera = nullptr;
  GameManager* game = nullptr;
  tower::PlayTower tower;
  BallSceneParts balls;
  merge::MergeTableParts table;
  merge::MergeUiParts mergeUi;
  HudParts hud;
  Ball_Drop_Scenario_Manager* drop = nullptr;
  LevelCompleteManager* win = nullptr;
  GameOverManager* loss = nullptr;
};

// The play scene over the run-lived `assets`; the tower is built on the next frame.
PlayScene BuildPlayScene(engine::Runtime& rt, GameAssets& assets);
void BuildBootScene(engine::Runtime& rt);
void BuildSplashScene(engine::Runtime& rt);
void BuildLoadingScene(engine::Runtime& rt);

// Registers the four scenes; `assets` must outlive the runtime.
void RegisterGameScenes(engine::Runtime& rt, GameAssets& assets);

}  // namespace scenes
