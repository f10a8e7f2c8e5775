#pragma once
// What the towers of a run of levels are made of: the share of each slab kind, the sizes of the randomly
// sized slabs, rows that mix kinds and rows with gaps. The same levels built on the wall clock and on the
// virtual clock must come out alike: the simulator plays the towers a player meets.
#include "save/Level.h"

#include <array>
#include <cstdint>
#include <string>

namespace sim {

struct TowerCensus {
  static constexpr int kMaxSize = 8;  // sizes above are counted as this
  std::int64_t towers = 0, rows = 0, slabs = 0;
  std::int64_t plain = 0, neutral = 0, damage = 0, golden = 0, gaps = 0;
  std::array<std::int64_t, kMaxSize + 1> sizes{};  // parts of every slab after the first of its row
  std::int64_t mixedRows = 0;    // rows whose standing slabs are of two kinds or more
  std::int64_t rowsWithGap = 0;  // rows with a gap (the first and the last row aside)
  std::int64_t passableRows = 0; // rows with two open parts side by side: a ball falls through (same rows)
  double buildMs = 0;            // wall time of the builds
  void Add(const TowerCensus& other);
  double Share(std::int64_t count) const { return slabs ? double(count) / double(slabs) : 0.0; }
};

enum class CensusClock { Wall, Virtual };

// Builds the tower of level `levelNumber` (record `record`, tutorial done) headless on the given clock and
// counts it. `startTicks` starts the virtual clock.
TowerCensus CountTower(const Level& record, int levelNumber, CensusClock clock, std::int64_t startTicks);
// Levels first..last grown from `firstRecord` (the game's first record unless given), each built once.
TowerCensus CountLevels(int first, int last, CensusClock clock, std::int64_t startTicks);
TowerCensus CountLevels(int first, int last, CensusClock clock, std::int64_t startTicks, const Level& firstRecord);

// The figures of two censuses side by side, as a Markdown table.
std::string CensusMarkdown(const TowerCensus& wall, const TowerCensus& virt);
// The largest difference between the two, in percentage points of the shares (kinds, sizes, mixed rows,
// rows with gaps).
double LargestShareGap(const TowerCensus& a, const TowerCensus& b);

}  // namespace sim
