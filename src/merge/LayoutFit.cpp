#include "merge/LayoutFit.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

void Add(std::string& what, const std::string& part) { what += (what.empty() ? "" : ", ") + part; }

}  // namespace

std::string FitLayoutToSlots(Position_Struct& layout, int slotCount, int highestLevel) {
  const std::size_t slots = std::size_t(std::max(0, slotCount));
  std::vector<std::int32_t>& level = layout.Level;
  std::string what;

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
  if (emptied > 0) Add(what, std::to_string(emptied) + " entries below 0 read as empty slots");
  if (lowered > 0)
    Add(what, std::to_string(lowered) + " balls above level " + std::to_string(highestLevel) + " lowered to it");

  if (level.size() != slots) {
    Add(what, std::to_string(level.size()) + " entries for " + std::to_string(slots) + " slots");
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
    if (surplus.size() > dropped)
      Add(what, std::to_string(surplus.size() - dropped) + " surplus balls moved into free slots");
    if (dropped > 0) Add(what, std::to_string(dropped) + " surplus balls found no free slot and were dropped");
  }
  return what;
}

std::string LayoutText(const Position_Struct& layout) {
  std::string text = "[";
  for (std::size_t i = 0; i < layout.Level.size(); ++i) text += (i ? "," : "") + std::to_string(layout.Level[i]);
  return text + "]";
}
