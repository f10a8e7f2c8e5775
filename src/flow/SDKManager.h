#pragma once
// The boot scene's component: starts the publisher SDK, and once it reports ready starts the analytics
// client and moves on to the splash scene. It survives scene loads for the whole run.
//
// An SDK that never reports ready (or is not installed) does not keep the game at the boot screen: after
// kReadyTimeout seconds the boot moves on without it (one log line); a ready that comes later still
// starts the analytics client but loads nothing.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/services/GameServicesSdk.h"

class SDKManager : public engine::Component {
  ENGINE_COMPONENT(SDKManager)
 public:
  static constexpr float kReadyTimeout = 5.0f;
  static constexpr const char* kSplashScene = "SplashScene";

  void OnCreate() override;
  void OnDestroy() override;

  // The publisher SDK is ready.
  void OnVentoraReady();

  bool MovedOn() const { return movedOn_; }

 private:
  engine::Routine ReadyTimeout();
  void StartAnalytics();
  void MoveOn();

  engine::ReadyListenerId listener_;
  engine::RoutineHandle timeout_;
  bool analyticsStarted_ = false;
  bool movedOn_ = false;
};
