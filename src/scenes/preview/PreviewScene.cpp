#include "scenes/preview/PreviewScene.h"

#include "platform/core/Gradient.h"
#include "platform/core/Runtime.h"
#include "platform/gesture/FingerUpdate.h"
#include "platform/gesture/ManualRotation.h"
#include "platform/render/BlobShadowCaster.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LandscapePlacement.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIText.h"
#include "scenes/assets/BallModels.h"
#include "scenes/balls/BallScene.h"
#include "view/BallNumber.h"
#include "scenes/assets/Palette.h"
#include "scenes/assets/PropMeshes.h"
#include "scenes/assets/TowerMeshes.h"

namespace scenes {
namespace {

constexpr int kRows = 14;
constexpr float kRowSpacing = 0.7f;

engine::SceneObject* AddMesh(engine::Runtime& rt, const char* name, engine::SceneObject* parent,
                             engine::MeshPtr mesh, const glm::vec4& color) {
  engine::SceneObject* o = rt.CreateObject(name, parent);
  o->AddComponent<engine::MeshFilter>(std::move(mesh));
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create(name, color));
  return o;
}

void BuildTower(engine::Runtime& rt) {
  engine::SceneObject* tower = rt.CreateObject("Helix");
  auto* spin = tower->AddComponent<engine::ManualRotation>();
  auto* finger = tower->AddComponent<engine::FingerUpdate>();
  spin->SetEnabled(true);
  finger->SetEnabled(true);

  const auto slabColors = assets::SlabColorGradient();
  const auto goldColors = assets::CurrencySlabColorGradient();
  auto part = assets::RingPartMesh();
  for (int row = 0; row < kRows; ++row) {
    engine::SceneObject* ring = rt.CreateObject("Row", tower);
    ring->GetTransform().SetLocalPosition({0, -row * kRowSpacing, 0});
    ring->GetTransform().SetLocalEulerAngles({0, row * 17.0f, 0});
    for (int j = 0; j < assets::kRingPartsPerRing; ++j) {
      const int slab = j / 4;
      if ((slab + row) % 5 == 0) continue;  // a gap
      const float t = float((slab * 7 + row * 3) % 10) / 9.0f;
      const bool golden = (slab + row) % 7 == 3;
      const glm::vec4 color = golden ? goldColors->Evaluate(t) : slabColors->Evaluate(t);
      engine::SceneObject* p = AddMesh(rt, "Part", ring, part, color);
      p->GetTransform().SetLocalEulerAngles({0, j * assets::kRingPartDegrees, 0});
    }
  }
  engine::SceneObject* pole = AddMesh(rt, "Pole", tower, assets::CenterPoleMesh(0.42f, kRows * kRowSpacing + 0.2f),
                                      assets::PoleColor());
  pole->GetTransform().SetLocalPosition({0, -kRows * kRowSpacing, 0});
  engine::SceneObject* platform = AddMesh(rt, "Last Slab", tower, assets::LastPlatformMesh(), assets::LastPlatformColor());
  platform->GetTransform().SetLocalPosition({0, -kRows * kRowSpacing, 0});
}

void BuildBall(engine::Runtime& rt) {
  auto model = assets::BallModelForLevel(3);
  engine::SceneObject* ball = AddMesh(rt, "Ball", nullptr, model->mesh, model->color);
  ball->GetTransform().SetPosition({0, 0.45f, -1.0f});
  ball->GetTransform().SetLocalScale(glm::vec3(0.36f));
  ball->AddComponent<engine::BlobShadowCaster>();
  AddBallNumber(rt, ball, ball->GetComponent<engine::MeshFilter>());
  ball->GetComponent<BallNumber>()->fixedLevel = model->level;
  engine::tween::MoveLocal(ball->GetTransform(), {0, 1.5f, -1.0f}, 0.45f)
      .SetEase(engine::Ease::OutQuad)
      .SetLoops(-1, engine::LoopType::Yoyo);
}

void BuildCameraAndLight(engine::Runtime& rt) {
  engine::SceneObject* cam = rt.CreateObject("Main Camera");
  cam->SetTag(engine::Camera::kMainCameraTag);
  cam->GetTransform().SetPosition({0, 4.3f, -5.0f});
  cam->GetTransform().SetEulerAngles({42, 0, 0});
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 60;
  camera->clearFlags = engine::CameraClearFlags::Gradient;
  camera->backgroundColor = {0.36f, 0.62f, 0.95f, 1};
  camera->backgroundBottomColor = {0.93f, 0.80f, 0.90f, 1};

  engine::SceneObject* sun = rt.CreateObject("Directional Light");
  sun->GetTransform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<engine::Light>();
}

void BuildTitle(engine::Runtime& rt) {
  engine::SceneObject* canvas = rt.CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::RectTransform>();
  engine::SceneObject* label = rt.CreateObject("Title", canvas);
  auto* rect = label->AddComponent<engine::RectTransform>();
  rect->anchorMin = {0, 1};
  rect->anchorMax = {1, 1};
  rect->pivot = {0.5f, 1};
  rect->sizeDelta = {0, 120};
  rect->SetAnchoredPosition({0, -60});
  auto* text = label->AddComponent<engine::UIText>();
  text->text = "Merge Tower";
  text->fontSize = 64;
  text->color = {1, 1, 1, 1};
  // In a landscape window the tower is a column in the middle: the title moves to the upper left...
  auto* wideTitle = label->AddComponent<engine::LandscapePlacement>();
  wideTitle->anchorMin = wideTitle->anchorMax = {0.2f, 0.8f};
  wideTitle->sizeDelta = {760, 120};
  engine::SceneObject* hint = rt.CreateObject("Hint", canvas);
  auto* hintRect = hint->AddComponent<engine::RectTransform>();
  hintRect->anchorMin = {0, 0};
  hintRect->anchorMax = {1, 0};
  hintRect->pivot = {0.5f, 0};
  hintRect->sizeDelta = {0, 80};
  hintRect->SetAnchoredPosition({0, 60});
  auto* hintText = hint->AddComponent<engine::UIText>();
  hintText->text = "drag to turn the tower";
  hintText->fontSize = 34;
  hintText->color = {1, 1, 1, 0.9f};
  // ...and the hint to the lower right.
  auto* wideHint = hint->AddComponent<engine::LandscapePlacement>();
  wideHint->anchorMin = wideHint->anchorMax = {0.8f, 0.2f};
  wideHint->sizeDelta = {760, 80};
}

}  // namespace

void BuildPreviewScene(engine::Runtime& runtime) {
  BuildCameraAndLight(runtime);
  BuildTower(runtime);
  BuildBall(runtime);
  BuildTitle(runtime);
}

void RegisterPreviewScene(engine::Runtime& runtime) {
  runtime.Scenes().Register(kPreviewSceneName, BuildPreviewScene);
}

}  // namespace scenes
