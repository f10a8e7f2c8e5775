#include "flow/SDKManager.h"

#include "platform/core/CallLogged.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/services/Services.h"

void SDKManager::OnCreate() {
  engine::Runtime::Current().DontDestroyOnLoad(&Owner());
  engine::GameServicesSdk* sdk = engine::CurrentService<engine::GameServicesSdk>("publisher SDK");
  if (!sdk) {
    StartAnalytics();
    MoveOn();
    return;
  }
  engine::Ref<SDKManager> self = this;
  engine::CallLogged("publisher SDK ready listener", [&] {
    listener_ = sdk->AddReadyListener([self] {
      if (SDKManager* manager = self.Get()) manager->OnVentoraReady();
    });
  });
  engine::CallLogged("publisher SDK initialisation", [&] { sdk->Initialize(); });
  timeout_ = StartRoutine(ReadyTimeout());
}

void SDKManager::OnDestroy() {
  if (!listener_) return;
  if (auto* sdk = engine::Runtime::Current().GetServer<engine::GameServicesSdk>())
    engine::CallLogged("publisher SDK ready listener removal", [&] { sdk->RemoveReadyListener(listener_); });
}

void SDKManager::OnVentoraReady() {
  StopRoutine(timeout_);
  StartAnalytics();
  MoveOn();
}

engine::Routine SDKManager::ReadyTimeout() {
  co_await engine::WaitSeconds{kReadyTimeout};
  if (movedOn_) co_return;
  LOG_WARN("publisher SDK not ready after {} s; starting without waiting for it", kReadyTimeout);
  StartAnalytics();
  MoveOn();
}

void SDKManager::StartAnalytics() {
  if (analyticsStarted_) return;
  analyticsStarted_ = true;
  if (auto* analytics = engine::CurrentService<engine::AnalyticsClient>("analytics client"))
    engine::CallLogged("analytics client initialisation", [&] { analytics->Initialize(); });
}

void SDKManager::MoveOn() {
  if (movedOn_) return;
  movedOn_ = true;
  engine::Runtime::Current().Scenes().LoadScene(kSplashScene);
}
