#pragma once
// The loading scene's component: fills the bar over loadingTime seconds, then loads SceneToLoad in the
// background and lets it take over once the load is ready (progress 0.9), never before the bar is full.
// Without its bar it still loads the scene, at once (one log line): the loading screen never stands.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>

namespace engine {
struct AsyncLoad;
class UIImage;
class UIText;
}  // namespace engine

class Loading : public engine::Component {
  ENGINE_COMPONENT(Loading)
 public:
  static constexpr float kActivationProgress = 0.9f;

  std::string SceneToLoad = "Gameplay";
  engine::Ref<engine::UIImage> FillBar;       // filled image, the progress bar
  float loadingTime = 2.0f;                   // seconds the bar fills, and waited before the load
  engine::Ref<engine::UIText> versionCodeText;  // optional version label
  std::shared_ptr<engine::AsyncLoad> asyncOperation;

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  void LoadScene();
  // Starts the activation watcher on the stored background load (for a button).
  void LoadGamePlayScene();

 private:
  engine::Routine DelayedLoad();
  engine::Routine ActivationWatcher(std::shared_ptr<engine::AsyncLoad> load);
  void StartBackgroundLoad();

  engine::RoutineHandle delayedLoad_;
  engine::RoutineHandle watcher_;
};
