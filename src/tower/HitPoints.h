#pragma once
// The tower's hit points as plain numbers: the level's total spread over its slabs, the cap of one slab,
// and the softer first half of every row.
#include <vector>

// No slab takes more hits than this, whatever the spread gives it.
inline constexpr int kMaxSlabHealth = 50;

// `total` spread over `groups` slabs: total / groups each (truncated toward zero), and the first
// total mod groups one more (none for a negative total). Empty for no slabs; the sum is `total`.
std::vector<int> SpreadHitPoints(int total, int groups);

// The hit points of a slab in a row's softer first half: half of `health`, at least 1.
int SoftenedHealth(int health);
// How many of a row's first children are in its softer half: those up to and including index
// children / 2 (the break point under the row counts as a child).
int SoftenedChildren(int children);
