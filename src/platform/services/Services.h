#pragma once
// The one place the outside services are found. They are runtime servers, so each Runtime (the game's,
// or a test's) has its own set:
//   publisher game services  GameServicesSdk   (ready listener, initialisation, level progress)
//   analytics client         AnalyticsClient   (initialisation, design events)
//   device vibration         VibrationService
// Each platform installs one set per runtime, before the first scene starts: platform/headless
// (HeadlessServices.h, recorders for tests), platform/desktop (LocalServices.h, DesktopBackends.h) and
// platform/web.
#include "platform/core/LogOnce.h"
#include "platform/core/Runtime.h"

#include <string>
#include <utility>

namespace engine {

// The current runtime's service of kind S, or null: a missing one is warned about once per runtime and
// the caller skips its call.
template <class S>
S* CurrentService(const char* what) {
  Runtime* runtime = Runtime::TryCurrent();
  S* service = runtime ? runtime->GetServer<S>() : nullptr;
  if (service == nullptr) WarnOnce(std::string("no service: ") + what, "no {} installed; its calls are skipped", what);
  return service;
}

// Whether a set of services is in the runtime already (warned: the runtime finds the first server of a
// kind, so a second set would never be reached).
bool ServicesAlreadyInstalled(Runtime& runtime);

}  // namespace engine
