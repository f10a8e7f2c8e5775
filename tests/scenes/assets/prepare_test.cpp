#include "platform/core/Log.h"
#include "scenes/assets/PrepareAssets.h"

#include <gtest/gtest.h>

namespace {

// The defaults of every asset are usable as they stand: making them all logs no warning.
TEST(AssetsPrepareTest, MakingEveryAssetWithItsDefaultsLogsNothingAmiss) {
  engine::log::Clear();
  assets::PrepareAllAssets();
  assets::PrepareAllAssets();
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 0u);
}

}  // namespace
