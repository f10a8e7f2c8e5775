// The row's gap layout and the tower's hit point numbers, without a scene.
#include "tower/GapLayout.h"
#include "tower/HitPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <numeric>
#include <vector>

namespace {

constexpr int kIntMax = std::numeric_limits<int>::max();

std::vector<Order> Slabs(const std::vector<int>& partCounts) {
  std::vector<Order> slabs;
  for (int parts : partCounts) slabs.push_back(Order{parts, nullptr});
  return slabs;
}

TEST(GapLayout, CandidatesOfTheGapSizeComeFirstThenTheExchangeSortsOrder) {
  struct Case {
    std::vector<int> partCounts;
    int gapSize;
    std::vector<std::size_t> order;
  };
  for (const Case& c : std::vector<Case>{
           {{}, 3, {}},
           {{6, 3, 1, 3, 2, 6}, 6, {0, 5, 2, 4, 3, 1}},  // the two 3s swapped round: the sort is not stable
           {{6, 3, 1, 3, 2, 6}, 3, {1, 3, 2, 4, 0, 5}},
           {{5, 4, 3, 2, 1}, 1, {4, 3, 2, 1, 0}},        // a candidate found only at the far end
           {{2, 2, 2}, 2, {0, 1, 2}},
           {{4, 1, 4}, 0, {1, 0, 2}},                    // no slab has the gap size
           {{32}, 40, {0}},
       }) {
    SCOPED_TRACE(::testing::PrintToString(c.partCounts) + " gap " + std::to_string(c.gapSize));
    EXPECT_EQ(GapCandidateOrder(Slabs(c.partCounts), c.gapSize), c.order);
  }
}

TEST(GapLayout, OneSlabOfTheRowAlwaysStays) {
  struct Case {
    int wanted;
    std::size_t slabs;
    int open;
  };
  for (const Case& c : std::vector<Case>{
           {1, 5, 1}, {3, 5, 3}, {9, 5, 4}, {kIntMax, 32, 31}, {3, 1, 0}, {3, 0, 0}, {0, 4, 0}, {-2, 4, 0}}) {
    EXPECT_EQ(GapsToOpen(c.wanted, c.slabs), c.open) << c.wanted << " asked of " << c.slabs;
  }
}

TEST(HitPoints, TheTotalIsSpreadEvenlyWithTheRemainderOnTheFirstSlabs) {
  struct Case {
    int total, groups;
    std::vector<int> hp;
  };
  for (const Case& c : std::vector<Case>{{7, 3, {3, 2, 2}},
                                         {5, 8, {1, 1, 1, 1, 1, 0, 0, 0}},
                                         {0, 2, {0, 0}},
                                         {-7, 3, {-2, -2, -2}},  // a negative total gives no remainder
                                         {kIntMax, 2, {1073741824, 1073741823}},
                                         {300, 0, {}},
                                         {300, -4, {}}}) {
    EXPECT_EQ(SpreadHitPoints(c.total, c.groups), c.hp) << c.total << " over " << c.groups;
  }
  const std::vector<int> hp = SpreadHitPoints(300, 97);
  EXPECT_EQ(std::accumulate(hp.begin(), hp.end(), 0), 300);
  EXPECT_EQ(std::count(hp.begin(), hp.end(), 4), 9);
}

TEST(HitPoints, TheSofterHalfOfARowTakesHalfTheHitsButAtLeastOne) {
  struct Case {
    int value, softened;
  };
  for (const Case& c : std::vector<Case>{{50, 25}, {7, 3}, {2, 1}, {1, 1}, {0, 1}, {-5, 1}})
    EXPECT_EQ(SoftenedHealth(c.value), c.softened) << c.value;
  // The children up to and including the middle one: a row of 8 slabs and its break point softens 5.
  for (const Case& c : std::vector<Case>{{0, 0}, {1, 1}, {2, 2}, {3, 2}, {9, 5}, {33, 17}, {-1, 0}})
    EXPECT_EQ(SoftenedChildren(c.value), c.softened) << c.value << " children";
}

}  // namespace
