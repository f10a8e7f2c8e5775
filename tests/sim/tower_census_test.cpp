// The simulator plays the towers a player meets: the towers of levels 2-201 built on the virtual clock are
// made of the same things, in the same shares, as those built on the wall clock; for the game's first
// record and for one with slabs of one to four parts.
#include "sim/TowerCensus.h"

#include "platform/core/Runtime.h"
#include "scenes/game/GameAssets.h"

#include <gtest/gtest.h>

TEST(TowerCensus, VirtualClockTowersMatchWallClockTowersOverTwoHundredLevels) {
  Level sized = scenes::DefaultLevelRecord();
  sized.SlabSize = 4;
  sized.Gaps = 75;
  sized.GapSize = 10;
  sized.GapRepeatRate = 2;
  for (const Level& first : {scenes::DefaultLevelRecord(), sized}) {
    SCOPED_TRACE(testing::Message() << "slab size " << first.SlabSize);
    const sim::TowerCensus wall = sim::CountLevels(2, 201, sim::CensusClock::Wall, 0, first);
    const sim::TowerCensus virt =
        sim::CountLevels(2, 201, sim::CensusClock::Virtual, engine::RuntimeOptions{}.virtualStartTicks, first);
    SCOPED_TRACE(sim::CensusMarkdown(wall, virt));
    ASSERT_EQ(wall.rows, virt.rows);
    EXPECT_LT(sim::LargestShareGap(wall, virt), 3.0);
    EXPECT_NEAR(double(virt.slabs) / double(wall.slabs), 1.0, 0.03);
    // Rows of one kind only were the mark of a clock that stood still during the build (none mixed). The
    // game's wide shafts leave some rows a slab or two, so about 60 % of its rows mix kinds on either clock.
    EXPECT_GT(double(virt.mixedRows) / double(virt.rows), 0.5);
  }
}
