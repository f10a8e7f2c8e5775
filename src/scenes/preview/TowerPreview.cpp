/*
 * Puts one level's tower on show without the menu: the shared assets get the level's grown record,
 * then a camera, a light and the play tower are made, and a one-shot component is left to finish
 * the job. That component does its work in its first update, where it turns the helix, raises the
 * start event and adds the centre pole. The level data is written before anything is built,
 * because the row count here and the tower itself come from it.
 */
#include "scenes/preview/TowerPreview.h"

#include "bus/StaticEvents.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/assets/Palette.h"
#include "scenes/assets/TowerMeshes.h"
#include "scenes/game/GameAssets.h"
#include "scenes/tower/GrownRecord.h"
#include "scenes/tower/PlayTower.h"
#include "tower/Slab_Creatioin_Manager.h"
#include "view/CameraManager.h"

namespace scenes::tower {
namespace {

// On the frame after the build: turns the rows as a drag would and starts play as the drop button would.
struct StartPlayAfterBuild : engine::Component {
  ENGINE_COMPONENT(StartPlayAfterBuild)
 public:
  int rows = 0;
  float turnDegrees = 0.0f;
  engine::Ref<engine::SceneObject> helix;
  void OnUpdate() override {
    if (helix) helix->GetTransform().SetEulerAngles({0, turnDegrees, 0});
    StaticEvents::StartGameEvent.Raise();
    AddPole();
    // Switching itself off makes this a single run; left enabled, it would raise the start event
    // and add another pole each frame.
    SetEnabled(false);
  }
  void AddPole() {
    const float height = Slab_Creatioin_Manager::kRowSpacing * float(rows) + 0.4f;
    engine::SceneObject* pole = engine::Runtime::Current().CreateObject("Pole");
    pole->AddComponent<engine::MeshFilter>(assets::CenterPoleMesh(0.42f, height));
    pole->AddComponent<engine::MeshRenderer>(engine::Material::Create("Pole", assets::PoleColor()));
    // The 0.4 added to the height cancels against 0.35, so the pole's origin lands 0.05 below the
    // depth of all rows together, whatever their number.
    pole->GetTransform().SetPosition({0, 0.35f - height, 0});
  }
};

}  // namespace

void BuildTowerPreview(engine::Runtime& rt, GameAssets& assets, int levelNumber, float turnDegrees) {
  assets.levels.CurrentLevel = GrownRecord(DefaultLevelRecord(), levelNumber);
  assets.gameData.SetLevelNumber(levelNumber);
  assets.gameData.SetTutorial(levelNumber > 1 ? 1 : 0);

  engine::SceneObject* camObject = rt.CreateObject("Main Camera");
  // Held inactive until cam is set, so that CameraManager does not go live with the field still
  // empty.
  camObject->SetActive(false);
  camObject->SetTag(engine::Camera::kMainCameraTag);
  auto* camera = camObject->AddComponent<engine::Camera>();
  camera->backgroundColor = {0.55f, 0.78f, 0.95f, 1};
  camObject->AddComponent<CameraManager>()->cam = camera;
  camObject->SetActive(true);

  engine::SceneObject* sun = rt.CreateObject("Directional Light");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<engine::Light>();

  PlayTower tower = BuildPlayTower(rt, &assets.setting);
  auto* start = rt.CreateObject("Start")->AddComponent<StartPlayAfterBuild>();
  start->rows = assets.levels.CurrentLevel.HelixLength;
  start->turnDegrees = turnDegrees;
  start->helix = tower.helixParent;
}

}  // namespace scenes::tower
