#include "merge/LayoutFit.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cstddef>

bool FitLayoutToSlots(Position_Struct& layout, int slotCount, int highestLevel) {
  const Position_Struct before = layout;
  const std::size_t slots = std::size_t(std::max(0, slotCount));
  std::vector<std::int32_t>& level = layout.Level;

  int lowered = 0, emptied = 0;
  for (std::int32_t& l : level) {
    if (l < 0) {
      l = 0;
      ++emptied;
    } else if (highestLevel >= 1 && l > highestLevel) {
      l = highestLevel;
      ++lowered;
    }
  }
  if (emptied > 0) LOG_WARN("merge table: {} layout entries below 0 read as empty slots", emptied);
  if (lowered > 0) LOG_WARN("merge table: {} balls above level {} lowered to it", lowered, highestLevel);

  if (level.size() != slots) {
    LOG_WARN("merge table: stored layout has {} entries for {} slots; fitted to the slots", level.size(), slots);
    std::vector<std::int32_t> surplus;
    for (std::size_t i = slots; i < level.size(); ++i)
      if (level[i] >= 1) surplus.push_back(level[i]);
    level.resize(slots, 0);
    std::size_t next = 0;
    std::size_t dropped = 0;
    for (std::int32_t l : surplus) {
      while (next < slots && level[next] >= 1) ++next;
      if (next == slots) {
        ++dropped;
        continue;
      }
      level[next] = l;
    }
    if (dropped > 0) LOG_WARN("merge table: {} surplus balls found no free slot and were dropped", dropped);
  }
  return layout != before;
}
