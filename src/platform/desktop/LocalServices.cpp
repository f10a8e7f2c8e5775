/*
 * Makes one report log, shares it between the game services and the analytics client, and
 * registers both with the caller's vibration backend.
 */
#include "platform/desktop/LocalServices.h"

#include "platform/desktop/LocalAnalyticsClient.h"
#include "platform/desktop/LocalGameServicesSdk.h"
#include "platform/desktop/ReportLog.h"
#include "platform/services/Services.h"
#include "platform/services/VibrationService.h"

namespace engine {

void InstallLocalServices(Runtime& runtime, const std::filesystem::path& reportLogPath,
                          std::unique_ptr<VibrationService> vibration) {
  // Tested before the log is made; on this return the vibration object passed in is destroyed with
  // the parameter.
  if (ServicesAlreadyInstalled(runtime)) return;
  auto log = std::make_shared<ReportLog>(reportLogPath);
  runtime.AddServer<GameServicesSdk>(std::make_unique<LocalGameServicesSdk>(log));
  runtime.AddServer<AnalyticsClient>(std::make_unique<LocalAnalyticsClient>(log));
  runtime.AddServer<VibrationService>(std::move(vibration));
}

}  // namespace engine
