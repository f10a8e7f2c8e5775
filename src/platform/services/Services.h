#pragma once
// The one place the outside services are installed and found. They are runtime servers, so each
// Runtime (the game's, or a test's) has its own set:
//   publisher game services  GameServicesSdk   (ready listener, initialisation, level progress)
//   analytics client         AnalyticsClient   (initialisation, design events)
//   device vibration         VibrationService
// Install one set per runtime, before the first scene starts.
#include "platform/core/LogOnce.h"
#include "platform/core/Runtime.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class HeadlessGameServicesSdk;
class HeadlessAnalyticsClient;
class HeadlessVibration;

// reports.jsonl in the game's data folder (beside the save store).
std::filesystem::path DefaultReportLogPath();

class VibrationService;

// Local report log for the publisher SDK and analytics (one file, shared), SDL rumble for vibration.
void InstallDesktopServices(Runtime& runtime, const std::filesystem::path& reportLogPath);
// The same local report log, with the platform's own vibration (the browser build passes its own).
void InstallLocalServices(Runtime& runtime, const std::filesystem::path& reportLogPath,
                          std::unique_ptr<VibrationService> vibration);

// Recorders for tests; owned by the runtime. If a set is already installed, its headless members (null
// for any other backend) are returned.
struct HeadlessServices {
  HeadlessGameServicesSdk* sdk;
  HeadlessAnalyticsClient* analytics;
  HeadlessVibration* vibration;
};
HeadlessServices InstallHeadlessServices(Runtime& runtime);

// The current runtime's service of kind S, or null: a missing one is warned about once per runtime and
// the caller skips its call.
template <class S>
S* CurrentService(const char* what) {
  Runtime* runtime = Runtime::TryCurrent();
  S* service = runtime ? runtime->GetServer<S>() : nullptr;
  if (service == nullptr) WarnOnce(std::string("no service: ") + what, "no {} installed; its calls are skipped", what);
  return service;
}

}  // namespace engine
