#include "scenes/game/AssetWarmup.h"

#include "scenes/assets/PrepareAssets.h"

#include <chrono>

namespace scenes {

void AssetWarmup::OnUpdate() {
  if (done_) return;
  // The machine's own clock: the budget is the processor's time, whatever clock the game runs on.
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  const auto budget = std::chrono::duration<float, std::milli>(millisecondsPerFrame);
  auto last = start;
  Clock::duration piece{};
  do {
    if (!assets::PrepareNextAsset()) {
      done_ = true;
      return;
    }
    const auto now = Clock::now();
    piece = now - last;
    last = now;
    // Another piece only if one as long as the last still fits: neighbouring pieces cost much the same.
  } while (last - start + piece < budget);
}

}  // namespace scenes
