#pragma once
// Makes every procedural asset up front, so the first bounce, coin or dialog never waits for one: all at
// once, or one step at a time (a few a frame while the boot screens show, so no frame of the start waits
// long). A big asset is made over several steps; whoever asks for it early gets it finished at once.
#include "scenes/assets/StagedAsset.h"

#include <vector>

namespace assets {

// Every step, in the order PrepareNextAsset takes them.
const std::vector<AssetStep>& AssetSteps();

// Safe to call more than once: each asset is made on its first request only.
void PrepareAllAssets();

// Does the next piece of work of the list that PrepareAllAssets works through; false once every asset is
// made.
bool PrepareNextAsset();

}  // namespace assets
