#pragma once
// The analytics client as the game sees it: initialisation and named design events. Installed as a
// runtime server (see Services.h); backends: LocalAnalyticsClient and HeadlessAnalyticsClient.
#include "platform/core/Server.h"

#include <string_view>

namespace engine {

class AnalyticsClient : public Server {
 public:
  virtual void Initialize() = 0;
  virtual void DesignEvent(std::string_view name) = 0;
};

}  // namespace engine
