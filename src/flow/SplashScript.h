#pragma once
// The splash scene's component: after DelayTime seconds it loads the scene named SceneName, once.
#include "platform/core/Component.h"

#include <string>

class SplashScript : public engine::Component {
  ENGINE_COMPONENT(SplashScript)
 public:
  std::string SceneName;   // the scene after the splash (the loading scene)
  float DelayTime = 0.0f;  // seconds the splash stays

  void OnStart() override;
  void NextSceneLoad();
  // Loads the splash scene again (for a button).
  void RetryScene();
};
