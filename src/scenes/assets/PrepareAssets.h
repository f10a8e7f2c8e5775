#pragma once
// Makes every procedural asset up front, so the first bounce, coin or dialog never waits for one.
namespace assets {

// Safe to call more than once: each asset is made on its first request only.
void PrepareAllAssets();

}  // namespace assets
