#include "flow/Loading.h"
#include "flow/SDKManager.h"
#include "flow/SplashScript.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "scenes/assets/BallModels.h"
#include "scenes/assets/UiSprites.h"
#include "scenes/game/AssetWarmup.h"
#include "scenes/game/BootPictures.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"
#include "scenes/UiKit.h"

namespace scenes {
namespace {

constexpr glm::vec4 kBackdrop{0.16f, 0.22f, 0.45f, 1.0f};
constexpr glm::vec4 kBackdropBottom{0.32f, 0.25f, 0.56f, 1.0f};
// The title stands at one place on the boot, splash and loading screens: it does not jump between them.
constexpr float kTitleY = 120.0f;
constexpr glm::vec4 kBarTrack{0.05f, 0.07f, 0.16f, 0.9f};

void Backdrop(engine::Runtime& rt) {
  engine::SceneObject* o = rt.CreateObject("Camera");
  o->SetTag(engine::Camera::kMainCameraTag);
  auto* camera = o->AddComponent<engine::Camera>();
  camera->clearFlags = engine::CameraClearFlags::Gradient;
  camera->backgroundColor = kBackdrop;
  camera->backgroundBottomColor = kBackdropBottom;
}

// Every boot screen makes the game's assets while it shows.
void Warmup(engine::Runtime& rt) { rt.CreateObject("Asset Warmup")->AddComponent<AssetWarmup>(); }

engine::SceneObject* Title(engine::Runtime& rt, engine::SceneObject* canvas, float y) {
  engine::SceneObject* title = ui::Rect(rt, "Title", canvas, {0.5f, 0.5f}, {680, 140}, {0, y});
  ui::Text(title, "MERGE TOWER", 88);
  return title;
}

}  // namespace

void BuildBootScene(engine::Runtime& rt) {
  auto startSdk = [&rt] { rt.CreateObject("SDKManager")->AddComponent<SDKManager>(); };
  Backdrop(rt);
  if (!BootPictures::Needed()) {
    Warmup(rt);
    Title(rt, &ui::Canvas(rt, "Boot Canvas", 0)->Owner(), kTitleY);
    startSdk();
    return;
  }
  // The boot screen's pictures first, in frames of their own; then the warm-up and the SDK.
  Title(rt, &ui::Canvas(rt, "Boot Canvas", 0)->Owner(), kTitleY);
  rt.CreateObject("Boot Pictures")->AddComponent<BootPictures>()->start = [&rt, startSdk] {
    Warmup(rt);
    startSdk();
  };
}

void BuildSplashScene(engine::Runtime& rt) {
  Backdrop(rt);
  Warmup(rt);
  engine::SceneObject* canvas = &ui::Canvas(rt, "Splash Canvas", 0)->Owner();
  Title(rt, canvas, kTitleY);
  engine::SceneObject* ball = ui::Rect(rt, "Ball", canvas, {0.5f, 0.5f}, {200, 200}, {0, -90});
  ui::Image(ball, assets::BallIconSprite(true));
  engine::SceneObject* o = rt.CreateObject("SplashScript");
  o->SetActive(false);
  auto* splash = o->AddComponent<SplashScript>();
  splash->SceneName = kLoadingScene;
  splash->DelayTime = kSplashSeconds;
  o->SetActive(true);
}

void BuildLoadingScene(engine::Runtime& rt) {
  Backdrop(rt);
  Warmup(rt);
  engine::SceneObject* canvas = &ui::Canvas(rt, "Loading Canvas", 0)->Owner();
  Title(rt, canvas, kTitleY);
  engine::SceneObject* track = ui::Rect(rt, "Loading Bar", canvas, {0.5f, 0.5f}, {520, 44}, {0, -80});
  ui::Image(track, assets::ProgressBarTrackSprite(), kBarTrack, false);
  engine::SceneObject* fill = ui::Rect(rt, "Fill", track, {0.5f, 0.5f}, {508, 32}, {0, 0});
  engine::UIImage* bar = ui::Image(fill, assets::ProgressBarFillSprite(), glm::vec4(1.0f), false);
  bar->filled = true;
  bar->fillAmount = 0.0f;
  ui::Text(ui::Rect(rt, "Loading Text", canvas, {0.5f, 0.5f}, {520, 60}, {0, -150}), "LOADING...", 40);
  engine::SceneObject* version = ui::Rect(rt, "Version", canvas, {0.5f, 0}, {400, 50}, {0, 50});
  engine::UIText* versionText = ui::Text(version, "", 30, {1, 1, 1, 0.8f});

  engine::SceneObject* o = rt.CreateObject("Loading");
  o->SetActive(false);
  auto* loading = o->AddComponent<Loading>();
  loading->FillBar = bar;
  loading->loadingTime = kLoadingSeconds;
  loading->versionCodeText = versionText;
  o->SetActive(true);
}

void RegisterGameScenes(engine::Runtime& rt, GameAssets& assets) {
  rt.Scenes().Register(kBootScene, BuildBootScene);
  rt.Scenes().Register(kSplashScene, BuildSplashScene);
  rt.Scenes().Register(kLoadingScene, BuildLoadingScene);
  rt.Scenes().Register(kPlayScene, [&assets](engine::Runtime& r) { BuildPlayScene(r, assets); });
}

}  // namespace scenes
