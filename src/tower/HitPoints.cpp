/*
 * Whole-number arithmetic that shares out and softens slab hit points.
 */
#include "tower/HitPoints.h"

#include <algorithm>
#include <cstddef>

std::vector<int> SpreadHitPoints(int total, int groups) {
  if (groups <= 0) return {};
  std::vector<int> hp(std::size_t(groups), total / groups);
  const int extra = total % groups;  // negative totals give no extra
  for (int i = 0; i < extra; ++i) hp[std::size_t(i)] += 1;
  return hp;
}

int SoftenedHealth(int health) { return health > 1 ? health / 2 : 1; }

int SoftenedChildren(int children) {
  if (children <= 0) return 0;
  // Five children give half 2, so the first three are softer; a lone child gives 0 + 1 = 1.
  const int half = int(float(children) * 0.5f);
  return std::min(children, half + 1);
}
