#include "scenes/game/AssetWarmup.h"

#include "scenes/assets/PrepareAssets.h"

#include <chrono>

namespace scenes {

void AssetWarmup::OnUpdate() {
  if (done_) return;
  // The machine's own clock: the budget is the processor's time, whatever clock the game runs on.
  const auto start = std::chrono::steady_clock::now();
  const auto budget = std::chrono::duration<float, std::milli>(millisecondsPerFrame);
  do {
    if (!assets::PrepareNextAsset()) {
      done_ = true;
      return;
    }
  } while (std::chrono::steady_clock::now() - start < budget);
}

}  // namespace scenes
