#pragma once
// The saved merge-table layout: one entry per slot in slot order, 0 for an empty slot,
// otherwise the level of the ball resting there.
#include <cstdint>
#include <vector>

struct Position_Struct {
  std::vector<std::int32_t> Level;

  bool operator==(const Position_Struct&) const = default;
};
