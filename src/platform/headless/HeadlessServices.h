#pragma once
// The headless set of outside services: recorders for tests, owned by the runtime.
namespace engine {

class HeadlessAnalyticsClient;
class HeadlessGameServicesSdk;
class HeadlessVibration;
class Runtime;

// If a set is already installed, its headless members (null for any other backend) are returned.
struct HeadlessServices {
  HeadlessGameServicesSdk* sdk;
  HeadlessAnalyticsClient* analytics;
  HeadlessVibration* vibration;
};
HeadlessServices InstallHeadlessServices(Runtime& runtime);

}  // namespace engine
