#include "flow/Ball_Drop_Scenario_Manager.h"
#include "flow/GameManager.h"
#include "flow/GameOverManager.h"
#include "flow/LevelCompleteManager.h"
#include "save/LevelControllerAsset.h"
#include "merge/MergeManager.h"
#include "view/GameOver_UI.h"
#include "view/Level_Complete_UI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "save/GameData.h"
#include "scenes/assets/Palette.h"
#include "scenes/assets/TowerMeshes.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"
#include "scenes/game/HideOnPlay.h"
#include "merge/SlotInfo.h"
#include "platform/ui/UIButton.h"
#include "scenes/game/ButtonClicks.h"
#include "tower/Slab_Creatioin_Manager.h"
#include "view/CameraManager.h"
#include "view/CameraPunch.h"
#include "view/DepthTexture.h"
#include "view/GameHints.h"
#include "view/PanelStack.h"
#include "view/PlayPause.h"
#include "view/RowsLeft.h"
#include "scenes/UiKit.h"
#include "platform/ui/Canvas.h"
#include "view/SettingManager.h"
#include "merge/Tutorial_Manager.h"
#include "balls/BallSpawnManager.h"
#include "platform/ui/UIText.h"

#include <algorithm>

namespace scenes {
namespace {

// A clear sky: deeper blue overhead fading to a warm haze low down, where the tower stands.
constexpr glm::vec4 kSkyTop{0.36f, 0.62f, 0.95f, 1.0f};
constexpr glm::vec4 kSkyBottom{0.93f, 0.80f, 0.90f, 1.0f};
// The HUD's top band on an upright phone is about a quarter of the screen; the balls bounce up to a few
// hundredths of the screen from its top edge in the centred play view.
constexpr float kPlayPictureDrop = 0.17f;

engine::Camera* BuildCamera(engine::Runtime& rt) {
  engine::SceneObject* o = rt.CreateObject("Main Camera");
  o->SetActive(false);
  o->SetTag(engine::Camera::kMainCameraTag);
  auto* camera = o->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::Gradient;
  camera->backgroundColor = kSkyTop;
  camera->backgroundBottomColor = kSkyBottom;
  camera->farClipPlane = 200.0f;
  auto* manager = o->AddComponent<CameraManager>();
  manager->cam = camera;
  manager->menuPosition = kMenuCameraPosition;
  manager->menuEuler = kMenuCameraEuler;
  manager->menuFieldOfView = kMenuFieldOfView;
  manager->playPictureDrop = kPlayPictureDrop;
  o->AddComponent<DepthTexture>();
  o->AddComponent<CameraPunch>()->camera = camera;  // a beat on every row released
  o->SetActive(true);

  engine::SceneObject* sun = rt.CreateObject("Directional Light");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<engine::Light>();
  return camera;
}

GameManager* BuildGameManager(engine::Runtime& rt, GameAssets& assets) {
  engine::SceneObject* o = rt.CreateObject("GameManager");
  o->SetActive(false);
  auto* game = o->AddComponent<GameManager>();
  game->gameSetting = &assets.setting;
  game->AS = o->AddComponent<engine::AudioSource>();
  o->SetActive(true);  // loads the level record
  return game;
}

// The centre column the rings sit on: as tall as the tower the builder makes from the current record.
void BuildPole(engine::Runtime& rt, const Level& record) {
  const int rows = std::clamp(record.HelixLength, 1, Slab_Creatioin_Manager::kMaxHelixLength) - 1;
  const float height = Slab_Creatioin_Manager::kRowSpacing * float(rows) + 0.4f;
  engine::SceneObject* pole = rt.CreateObject("Pole");
  pole->AddComponent<engine::MeshFilter>(assets::CenterPoleMesh(0.42f, height));
  pole->AddComponent<engine::MeshRenderer>(engine::Material::Create("Pole", assets::PoleColor()));
  pole->GetTransform().SetPosition({0, 0.35f - height, 0});
}

}  // namespace

PlayScene BuildPlayScene(engine::Runtime& rt, GameAssets& assets) {
  assets.FillSounds();  // what the boot screens have not made yet is made now
  PlayScene scene;
  GameSetting& setting = assets.setting;
  scene.camera = BuildCamera(rt);
  scene.game = BuildGameManager(rt, assets);

  // Subscription order is the order of enabling: the drop goes first on StartGameEvent, then the HUD, the
  // tower rotation and the camera entry; on Tutorial1Event the spawner hears first.
  scene.balls = BuildBallScene(rt, assets.ballData, setting);
  scene.table = merge::BuildMergeTable(rt, assets.ballData, setting);

  engine::SceneObject* dropObject = rt.CreateObject("Ball_Drop_Scenario_Manager");
  dropObject->SetActive(false);
  scene.drop = dropObject->AddComponent<Ball_Drop_Scenario_Manager>();
  scene.drop->funnels = {scene.balls.funnels[0], scene.balls.funnels[1]};
  scene.drop->mergeManager = scene.table.manager;
  scene.drop->gameSetting = &setting;
  dropObject->SetActive(true);

  scene.hud = BuildHud(rt, setting, *scene.camera, *scene.game);
  scene.mergeUi = merge::BuildMergeUi(rt, setting, *scene.table.manager, scene.hud.dropButton, scene.hud.goldIcon);
  // The purchase button belongs to the menu overlay: it goes with the drop button when play starts.
  scene.mergeUi.purchaseButton->Owner().SetParent(scene.hud.mainMenu, false);

  engine::SceneObject* hintObject = rt.CreateObject("GameHints");
  hintObject->SetActive(false);
  auto* hints = hintObject->AddComponent<GameHints>();
  hints->menuHint = scene.hud.menuHint;
  hints->turnHint = scene.hud.turnHint;
  hints->table = scene.table.manager;
  hints->spawner = scene.balls.spawner;
  hints->purchaseButton = &scene.mergeUi.purchaseButton->Owner();
  hints->purchaseHand = scene.mergeUi.hintHand;
  hints->dropButton = &scene.hud.dropButton->Owner();
  hints->gamePlayOverlay = scene.hud.gamePlay;
  hints->panels = {scene.hud.settingsPanel, scene.hud.levelCompletePanel, scene.mergeUi.tutorial1Dialog,
                   scene.mergeUi.tutorial2Dialog};
  hints->gameSetting = &setting;
  hintObject->SetActive(true);

  engine::SceneObject* stackObject = rt.CreateObject("PanelStack");
  stackObject->SetActive(false);
  auto* stack = stackObject->AddComponent<PanelStack>();
  SettingManager* settings = scene.hud.settings;
  Tutorial_Manager* tutorial = scene.mergeUi.tutorial;
  stack->panels = {
      {scene.hud.settingsPanel, [settings] { settings->CloseSetting(); }, {scene.mergeUi.canvas}},
      {scene.hud.levelCompletePanel, {}, {scene.mergeUi.canvas}},
      {scene.mergeUi.tutorial1Dialog, [tutorial] { tutorial->TurnOffTutorial1UIBtn(); }, {}},
  };
  stackObject->SetActive(true);

  // The panels that hold the screen hold the play too while they are open.
  engine::SceneObject* pauseObject = rt.CreateObject("Play Pause");
  pauseObject->SetActive(false);
  auto* pause = pauseObject->AddComponent<PlayPause>();
  pause->panels = {scene.hud.settingsPanel, scene.hud.levelCompletePanel};
  pause->playOverlay = scene.hud.gamePlay;
  pause->gameSetting = &setting;
  pauseObject->SetActive(true);

  engine::SceneObject* hider = rt.CreateObject("Hide On Play");
  hider->SetActive(false);
  auto* hide = hider->AddComponent<HideOnPlay>();
  for (SlotInfo* slot : scene.table.slots)
    for (engine::Transform* child : slot->GetTransform().Children()) hide->targets.emplace_back(&child->Owner());
  hider->SetActive(true);

  BuildPole(rt, assets.levels.CurrentLevel);
  scene.tower = tower::BuildPlayTower(rt, &setting);

  // How many rows are left, under the gold counter during the drop.
  engine::SceneObject* rows = scenes::ui::Rect(rt, "Rows Left", scene.hud.gamePlay, {1, 1}, {240, 56}, {-125, -251});
  auto* rowsLeft = rows->AddComponent<RowsLeft>();
  rowsLeft->label = scenes::ui::Text(rows, "", 34);
  rowsLeft->builder = scene.tower.builder;


  engine::SceneObject* outcome = rt.CreateObject("Outcome");
  outcome->SetActive(false);
  scene.win = outcome->AddComponent<LevelCompleteManager>();
  scene.win->level_Complete_UI = scene.hud.levelComplete;
  scene.win->gameSetting = &setting;
  scene.win->levelController = setting.levelController;
  scene.loss = outcome->AddComponent<GameOverManager>();
  scene.loss->gameOver_UI = scene.hud.gameOver;
  scene.loss->gameSetting = &setting;
  scene.loss->AS = outcome->AddComponent<engine::AudioSource>();
  scene.loss->outPosition = kMenuCameraPosition;
  scene.loss->outEuler = kMenuCameraEuler;
  scene.loss->outFieldOfView = kLossFieldOfView;
  outcome->SetActive(true);

  AddButtonClicks(rt, setting, {scene.hud.dropButton, scene.mergeUi.purchaseButton});
  return scene;
}

}  // namespace scenes
