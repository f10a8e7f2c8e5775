#include "tower/GapLayout.h"

#include <algorithm>
#include <utility>

std::vector<std::size_t> GapCandidateOrder(const std::vector<Order>& slabs, int gapSize) {
  struct Entry {
    std::size_t slab;  // position in `slabs`
    bool listed;
  };
  std::vector<Entry> entries(slabs.size());
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i] = {i, false};
  auto parts = [&](const Entry& e) { return slabs[e.slab].index; };

  std::vector<std::size_t> order;
  order.reserve(entries.size());
  const std::size_t n = entries.size();
  // A slab of the gap size is listed the first time it stands at the front of the part still unsorted.
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = a; b < n; ++b) {
      if (parts(entries[a]) > parts(entries[b])) std::swap(entries[a], entries[b]);
      if (parts(entries[a]) == gapSize && !entries[a].listed) {
        order.push_back(entries[a].slab);
        entries[a].listed = true;
      }
    }
  }
  for (const Entry& e : entries)
    if (!e.listed) order.push_back(e.slab);
  return order;
}

int GapsToOpen(int wanted, std::size_t slabs) {
  const long long most = (long long)slabs - 1;
  return int(std::max(0LL, std::min<long long>(wanted, most)));
}
