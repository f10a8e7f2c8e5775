#pragma once
// Where a row's gaps go, as plain numbers: which slabs are the gap candidates and how many of them open.
// The builder applies these to the row's slab objects.
#include "tower/Order.h"

#include <cstddef>
#include <vector>

// The slabs of a row, one entry each (`index` = its part count), with the gap candidates first: slabs of
// exactly `gapSize` parts, then the others from the fewest parts to the most, in the order an exchange
// sort (not a stable one) leaves them. Returns positions in `slabs`.
std::vector<std::size_t> GapCandidateOrder(const std::vector<Order>& slabs, int gapSize);

// How many of a row's `slabs` candidates open when `wanted` gaps are asked for: one slab always stays,
// none open for a count below 1.
int GapsToOpen(int wanted, std::size_t slabs);
