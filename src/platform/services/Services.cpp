#include "platform/services/Services.h"

#include "platform/services/HeadlessAnalyticsClient.h"
#include "platform/services/HeadlessGameServicesSdk.h"
#include "platform/services/HeadlessVibration.h"
#include "platform/services/LocalAnalyticsClient.h"
#include "platform/services/LocalGameServicesSdk.h"
#include "platform/services/ReportLog.h"
#include "platform/services/SdlVibration.h"
#include "platform/store/StorePaths.h"

#include <memory>

namespace engine {

std::filesystem::path DefaultReportLogPath() { return DefaultStorePath().parent_path() / "reports.jsonl"; }

namespace {
// The runtime finds the first server of a kind, so a second set would never be reached.
bool AlreadyInstalled(Runtime& runtime) {
  if (runtime.GetServer<GameServicesSdk>() == nullptr) return false;
  LOG_WARN("outside services are already installed; keeping the first set");
  return true;
}
}  // namespace

void InstallDesktopServices(Runtime& runtime, const std::filesystem::path& reportLogPath) {
  if (AlreadyInstalled(runtime)) return;
  InstallLocalServices(runtime, reportLogPath, std::make_unique<SdlVibration>());
}

void InstallLocalServices(Runtime& runtime, const std::filesystem::path& reportLogPath,
                          std::unique_ptr<VibrationService> vibration) {
  if (AlreadyInstalled(runtime)) return;
  auto log = std::make_shared<ReportLog>(reportLogPath);
  runtime.AddServer<GameServicesSdk>(std::make_unique<LocalGameServicesSdk>(log));
  runtime.AddServer<AnalyticsClient>(std::make_unique<LocalAnalyticsClient>(log));
  runtime.AddServer<VibrationService>(std::move(vibration));
}

HeadlessServices InstallHeadlessServices(Runtime& runtime) {
  if (AlreadyInstalled(runtime)) {
    return {dynamic_cast<HeadlessGameServicesSdk*>(runtime.GetServer<GameServicesSdk>()),
            dynamic_cast<HeadlessAnalyticsClient*>(runtime.GetServer<AnalyticsClient>()),
            dynamic_cast<HeadlessVibration*>(runtime.GetServer<VibrationService>())};
  }
  HeadlessServices services{};
  auto sdk = std::make_unique<HeadlessGameServicesSdk>();
  services.sdk = sdk.get();
  runtime.AddServer<GameServicesSdk>(std::move(sdk));
  auto analytics = std::make_unique<HeadlessAnalyticsClient>();
  services.analytics = analytics.get();
  runtime.AddServer<AnalyticsClient>(std::move(analytics));
  auto vibration = std::make_unique<HeadlessVibration>();
  services.vibration = vibration.get();
  runtime.AddServer<VibrationService>(std::move(vibration));
  return services;
}

}  // namespace engine
