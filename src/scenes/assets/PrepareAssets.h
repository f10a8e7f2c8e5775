#pragma once
// Makes every procedural asset up front, so the first bounce, coin or dialog never waits for one: all at
// once, or one at a time (a few a frame while the boot screens show, so no frame of the start waits long).
namespace assets {

// Safe to call more than once: each asset is made on its first request only.
void PrepareAllAssets();

// Makes the next asset of the list that PrepareAllAssets makes; false once every one is made.
bool PrepareNextAsset();

}  // namespace assets
