#include "flow/SplashScript.h"

#include "flow/SDKManager.h"
#include "platform/core/Runtime.h"

void SplashScript::OnStart() {
  Invoke([this] { NextSceneLoad(); }, DelayTime);
}

void SplashScript::NextSceneLoad() { engine::Runtime::Current().Scenes().LoadScene(SceneName); }

void SplashScript::RetryScene() { engine::Runtime::Current().Scenes().LoadScene(SDKManager::kSplashScene); }
