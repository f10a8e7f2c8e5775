#include "platform/services/Services.h"

#include "platform/services/GameServicesSdk.h"

namespace engine {

bool ServicesAlreadyInstalled(Runtime& runtime) {
  if (runtime.GetServer<GameServicesSdk>() == nullptr) return false;
  LOG_WARN("outside services are already installed; keeping the first set");
  return true;
}

}  // namespace engine
