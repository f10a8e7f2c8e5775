#include "flow/Loading.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/AppVersion.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiTweens.h"

void Loading::OnCreate() {
  if (engine::UIText* label = versionCodeText.Get()) label->text = std::string(engine::AppVersion());
}

void Loading::OnStart() { LoadScene(); }

void Loading::OnDestroy() {
  if (engine::UIImage* bar = FillBar.Get()) engine::tween::PauseTweensOf(*bar);
}

void Loading::LoadScene() {
  engine::UIImage* bar = FillBar.Get();
  if (!bar) {
    LOG_ERROR("loading screen has no progress bar; loading \"{}\" without it", SceneToLoad);
    StartBackgroundLoad();
    return;
  }
  engine::tween::PauseTweensOf(*bar);
  bar->fillAmount = 0.0f;
  engine::tween::FillAmount(*bar, 1.0f, loadingTime).SetEase(engine::Ease::Linear);
  StopRoutine(delayedLoad_);
  delayedLoad_ = StartRoutine(DelayedLoad());
}

void Loading::LoadGamePlayScene() {
  if (!asyncOperation) {
    LOG_WARN("loading screen has no background load to watch");
    return;
  }
  StopRoutine(watcher_);
  watcher_ = StartRoutine(ActivationWatcher(asyncOperation));
}

engine::Routine Loading::DelayedLoad() {
  co_await engine::WaitSeconds{loadingTime};
  if (engine::UIImage* bar = FillBar.Get()) engine::tween::PauseTweensOf(*bar);
  StartBackgroundLoad();
}

void Loading::StartBackgroundLoad() {
  asyncOperation = engine::Runtime::Current().Scenes().LoadSceneAsync(SceneToLoad);
  if (!asyncOperation) {
    LOG_ERROR("loading screen cannot load \"{}\"", SceneToLoad);
    return;
  }
  asyncOperation->allowSceneActivation = false;
  LoadGamePlayScene();
}

engine::Routine Loading::ActivationWatcher(std::shared_ptr<engine::AsyncLoad> load) {
  while (!load->isDone) {
    if (load->progress >= kActivationProgress) load->allowSceneActivation = true;
    co_await engine::NextFrame{};
  }
}
