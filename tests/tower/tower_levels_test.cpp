// The towers of the first sixty levels, each grown from the game's first-level record by the progression rule.
#include "save/Tutorial.h"
#include "scenes/game/GameAssets.h"
#include "scenes/tower/GrownRecord.h"
#include "tower/Currency_Slab_Health.h"
#include "tower/Damage_Slab_Health.h"
#include "tower/Neutral_Slab_Health.h"

#include "support/tower_world.h"

using namespace engine;
using towertest::SlabsOf;
using towertest::TowerWorld;

namespace {

bool Unbreakable(const SlabHealth* s) {
  return dynamic_cast<const Neutral_Slab_Health*>(s) || dynamic_cast<const Damage_Slab_Health*>(s);
}

TEST(TowerLevels, FirstSixtyLevelsBuildAsTheirRecordsSay) {
  const Level first = scenes::DefaultLevelRecord();
  for (int n = 1; n <= 60; ++n) {
    SCOPED_TRACE(testing::Message() << "level " << n);
    const Level record = scenes::tower::GrownRecord(first, n);
    // A clock a little further on for every level, so the levels are not all laid out alike.
    TowerWorld w(towertest::kDefaultTicks + std::int64_t(n) * 7919);
    w.AddCamera();  // the tutorial level brings the camera in at once
    w.BuildTower(record, n, n == 1 ? 0 : 1);
    const Level built = n == 1 ? Tutorial::TutorialSetting(record) : record;

    const auto rows = w.Rows();
    ASSERT_EQ(int(rows.size()), first.HelixLength + n - 2);
    std::vector<SlabHealth*> all;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const SceneObject& row = *rows[r];
      ASSERT_EQ(row.Name(), "Helix_" + std::to_string(r + 1));
      const auto slabs = SlabsOf(row);
      int parts = 0;
      for (SlabHealth* s : slabs) {
        parts += int(s->mesh.size());
        all.push_back(s);
      }
      ASSERT_EQ(parts, 32);
      EXPECT_EQ(int(slabs.front()->mesh.size()), std::min(built.GapSize, 32));
      EXPECT_EQ(slabs.back()->Owner().Name(), "Slab_0");
      const bool last = r + 1 == rows.size();
      if (last) {
        for (SlabHealth* s : slabs) {
          EXPECT_NE(dynamic_cast<Currency_Slab_Health*>(s), nullptr);
          EXPECT_TRUE(s->Owner().ActiveSelf()) << "the golden row has no gaps";
        }
      } else {
        bool open = false;
        for (SlabHealth* s : slabs) open = open || !s->Owner().ActiveSelf() || !Unbreakable(s);
        EXPECT_TRUE(open) << row.Name() << " lets no ball through";
      }
      if (r == 0 && slabs.size() > 1) {
        EXPECT_FALSE(slabs.front()->Owner().ActiveSelf()) << "the first gap";
      }
    }

    // Hit points: the total split in creation order, capped at 50, each row's first half halved, golden
    // slabs at most 5.
    ASSERT_EQ(all.size(), w.Builder().Slabs().size());
    std::vector<int> hp = Slab_Creatioin_Manager::CalculteHP(built.SlabHealthCount, int(all.size()));
    long long sum = 0;
    for (int h : hp) sum += h;
    EXPECT_EQ(sum, built.SlabHealthCount);
    std::size_t i = 0;
    for (SceneObject* row : rows) {
      const std::size_t c = row->GetTransform().Children().size();
      const auto slabs = SlabsOf(*row);
      for (std::size_t p = 0; p < slabs.size(); ++p, ++i) {
        int expected = std::min(hp[i], 50);
        if (p <= c / 2) expected = expected > 1 ? expected / 2 : 1;
        // Golden slabs cap themselves on their first frame, which a gap never has.
        if (dynamic_cast<Currency_Slab_Health*>(slabs[p]) && slabs[p]->Owner().ActiveSelf())
          expected = std::min(expected, 5);
        EXPECT_EQ(slabs[p]->getTotalHealth(), expected) << row->Name() << " slab " << p;
      }
    }
    EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 0u);
  }
}

}  // namespace
