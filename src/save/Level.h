#pragma once
// The record of one level: everything the helix builder needs to make its tower.
// The fields keep this order; it is also the member order of the saved JSON.
#include <cstdint>

struct Level {
  std::int32_t HelixLength = 0;      // tower levels: rows of slabs plus the last platform
  std::int32_t SlabSize = 0;         // largest number of parts of a randomly sized slab
  std::int32_t Gaps = 0;             // chance setting that a row gets gaps
  std::int32_t GapSize = 0;          // parts of each row's first slab; preferred gap size
  std::int32_t GapRepeatRate = 0;    // most slabs turned into gaps in one row
  std::int32_t NeutralSlab = 0;      // chance setting of a neutral slab
  std::int32_t DamageSlab = 0;       // chance setting of a damage slab
  std::int32_t GoldenSlab = 0;       // chance setting of a golden slab
  std::int32_t SlabHealthCount = 0;  // hit points spread over the tower's slabs
  std::int32_t SlabHealthIncrementFactor = 0;  // growth of SlabHealthCount at the next level

  bool operator==(const Level&) const = default;
};
