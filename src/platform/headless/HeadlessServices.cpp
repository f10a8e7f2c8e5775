#include "platform/headless/HeadlessServices.h"

#include "platform/headless/HeadlessAnalyticsClient.h"
#include "platform/headless/HeadlessGameServicesSdk.h"
#include "platform/headless/HeadlessVibration.h"
#include "platform/services/Services.h"

#include <memory>

namespace engine {

HeadlessServices InstallHeadlessServices(Runtime& runtime) {
  if (ServicesAlreadyInstalled(runtime)) {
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
