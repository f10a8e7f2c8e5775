// The helix builder: layout, names, kinds, gaps, the open-row rule, hit points, events and bad records.
#include "bus/GameSetting.h"
#include "bus/Tags.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshRenderer.h"
#include "tower/Chance.h"
#include "tower/Currency_Slab_Health.h"
#include "tower/Damage_Slab_Health.h"
#include "tower/Neutral_Slab_Health.h"
#include "platform/gesture/ManualRotation.h"
#include "tower/SlabBridge.h"
#include "view/CameraController.h"

#include "support/glm_expect.h"
#include "support/tower_world.h"

#include <gmock/gmock.h>

#include <limits>

using namespace engine;
using towertest::Record;
using towertest::SlabsOf;
using towertest::TowerWorld;

namespace {

constexpr float kEps = 1e-3f;
// A fixed start for the world's virtual clock. The builder seeds its draws from that clock, so a
// fixed value gives the same layout on every run; tests that want other layouts add a few ticks to
// it.
constexpr std::int64_t kTicks = towertest::kDefaultTicks;
// Under this clock (as the build sees it, one 1/60 s frame later) the first draw after a reseed gives a
// one-part slab and the fourth a two-part one (with SlabSize 2): rows whose slabs take no kind draws are
// of single parts, the others of pairs.
constexpr std::int64_t kMixedTicks = towertest::kDefaultTicks;

// Walks the slabs in child order and then the children of each, so the result runs once round the
// ring from part 32 to part 1. The row's break point has no SlabHealth, so SlabsOf leaves it out
// and it adds no parts here.
std::vector<SceneObject*> PartsOf(const SceneObject& row) {
  std::vector<SceneObject*> parts;
  for (SlabHealth* s : SlabsOf(row))
    for (Transform* p : s->GetTransform().Children()) parts.push_back(&p->Owner());
  return parts;
}

// Goes by the component's class, so a plain SlabHealth and a golden slab both count as breakable.
// Whether the slab is switched off is not looked at; callers check that separately.
bool Unbreakable(const SlabHealth* s) {
  return dynamic_cast<const Neutral_Slab_Health*>(s) || dynamic_cast<const Damage_Slab_Health*>(s);
}

// What Part of the tower the hit points should be, slab by slab in creation order, before golden slabs
// cap themselves: the total split evenly, at most 50, and the first half of every row's children halved.
std::vector<int> ExpectedHitPoints(const TowerWorld& w, int total) {
  // Position in this list is the slab's index into hp, since CalculteHP hands out the points in
  // the same creation order.
  std::vector<SlabHealth*> all;
  for (const auto& s : w.Builder().Slabs()) all.push_back(s.Get());
  std::vector<int> hp = Slab_Creatioin_Manager::CalculteHP(total, int(all.size()));
  for (int& h : hp) h = std::min(h, 50);
  for (SceneObject* row : w.Rows()) {
    const auto& children = row->GetTransform().Children();
    // The child count includes the break point and the bound is inclusive. A row of 21 slabs has
    // 22 children, so positions 0 to 11 are halved, which is 12 slabs and not 10.
    for (std::size_t p = 0; p < children.size() && p <= children.size() / 2; ++p) {
      auto* s = children[p]->Owner().GetComponent<SlabHealth>();
      // In a one-slab row the two children give a bound of 1, which reaches the break point. It
      // has no hit points and is passed over.
      if (!s) continue;
      const auto i = std::size_t(std::find(all.begin(), all.end(), s) - all.begin());
      // Whole-number halving turns 3 into 1, and anything at 1 or below becomes 1. A slab that got
      // 0 from the split is therefore raised to 1 if it stands in the first half of its row.
      hp[i] = hp[i] > 1 ? hp[i] / 2 : 1;
    }
  }
  // The golden cap has to come after the halving: 50 becomes 25 and then 5, while capping first
  // would give 2. A golden slab that is a gap is inactive and never caps itself, so it keeps its
  // value.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (dynamic_cast<Currency_Slab_Health*>(all[i]) && all[i]->Owner().ActiveSelf()) hp[i] = std::min(hp[i], 5);
  return hp;
}

// Reads the slabs in creation order, the order ExpectedHitPoints uses, so the two vectors can be
// compared element by element.
std::vector<int> HitPoints(const TowerWorld& w) {
  std::vector<int> hp;
  for (const auto& s : w.Builder().Slabs()) hp.push_back(s->getTotalHealth());
  return hp;
}

// Every row but the last lets a ball through: a gap, or a slab that can be broken.
void ExpectEveryRowOpen(const TowerWorld& w) {
  const auto rows = w.Rows();
  // Writing the bound as r + 1 < size keeps the unsigned arithmetic from wrapping when a tower has
  // no rows. The last row is skipped because it is golden and has no gaps.
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    bool open = false;
    // One passable slab is enough to open the row. A row without slabs would be reported as
    // closed, because open starts out false.
    for (SlabHealth* s : SlabsOf(*rows[r])) open = open || !s->Owner().ActiveSelf() || !Unbreakable(s);
    EXPECT_TRUE(open) << rows[r]->Name() << " is closed";
  }
}

// ---------------------------------------------------------------- layout

TEST(TowerBuilder, LaysOutRowsSlabsPartsAndBreakPointsByName) {
  TowerWorld w(kTicks);
  w.BuildTower(Record(4, 3, 50, 7, 2, 10, 10, 10, 200));
  const auto& list = w.Builder().HelixList();
  // HelixLength 4 means three rows and the platform. Rows() drops the last entry, so list[k + 1]
  // below exists for every row, and for the last row it is the platform.
  ASSERT_EQ(list.size(), 4u);
  const auto rows = w.Rows();
  for (std::size_t k = 0; k < rows.size(); ++k) {
    SCOPED_TRACE(rows[k]->Name());
    SceneObject& row = *rows[k];
    EXPECT_EQ(row.Name(), "Helix_" + std::to_string(k + 1));
    EXPECT_EQ(row.Parent(), w.scene.helixParent);
    testsupport::ExpectNear(row.GetTransform().LocalPosition(), {0, -1.483f * float(k), 0}, kEps);

    // Children: the slabs in creation order, then the break point.
    const auto& children = row.GetTransform().Children();
    // The builder must add the break point after the slabs, because it is looked up here as the
    // last child. Code that walks a row's children by position, such as the halving of hit points,
    // depends on that order too.
    Slab_Break_Point* bp = children.back()->Owner().GetComponent<Slab_Break_Point>();
    ASSERT_NE(bp, nullptr);
    EXPECT_EQ(bp, w.Builder().BreakPoints()[k].Get());
    testsupport::ExpectNear(bp->GetTransform().LocalPosition(), {0, -0.2f, 0}, kEps);
    EXPECT_EQ(bp->AheadHelix.Get(), list[k + 1].Get());
    EXPECT_FALSE(bp->Stop);
    const auto slabs = SlabsOf(row);
    ASSERT_EQ(bp->Slabs.size(), slabs.size());
    for (std::size_t s = 0; s < slabs.size(); ++s) EXPECT_EQ(bp->Slabs[s].Get(), &slabs[s]->Owner());
    EXPECT_EQ(children.size(), slabs.size() + 1);

    // Parts 32 down to 1, turned 11.25 degrees each, stretched to 1.2 high; slabs named by what is left.
    const auto parts = PartsOf(row);
    ASSERT_EQ(parts.size(), 32u);
    // Names count down while angles count up: part 32 stands at 0 degrees, part 31 at 11.25, and
    // part 1 at 31 x 11.25 = 348.75.
    for (std::size_t j = 0; j < parts.size(); ++j) {
      EXPECT_EQ(parts[j]->Name(), std::to_string(32 - j));
      EXPECT_EQ(parts[j]->Tag(), Tags::Slab);
      EXPECT_NEAR(parts[j]->GetTransform().EulerAngles().y, 11.25f * float(j), kEps);
      testsupport::ExpectNear(parts[j]->GetTransform().LocalScale(), {1, 1.2f, 1}, kEps);
      testsupport::ExpectNear(parts[j]->GetTransform().Position(), glm::vec3(0, -1.483f * float(k), 0), kEps);
      ASSERT_NE(parts[j]->GetComponent<SlabBridge>(), nullptr);
      EXPECT_EQ(parts[j]->GetComponent<SlabBridge>()->slabHealth.Get(), parts[j]->Parent()->GetComponent<SlabHealth>());
    }
    // Counts the parts still to be placed after each slab. With GapSize 7 the first slab leaves 32
    // - 7 = 25 and is named Slab_25; the slab that uses up the ring is Slab_0.
    int left = 32;
    for (SlabHealth* s : slabs) {
      left -= int(s->mesh.size());
      EXPECT_EQ(s->Owner().Name(), "Slab_" + std::to_string(left));
      // A slab takes the angle of its first part, and the parts must still keep their own angles
      // round the ring, as checked above.
      EXPECT_NEAR(s->GetTransform().EulerAngles().y, s->mesh[0]->GetTransform().EulerAngles().y, kEps);
      for (std::size_t p = 0; p < s->mesh.size(); ++p)
        EXPECT_EQ(s->mesh[p]->Owner().Parent(), &s->Owner());
    }
    EXPECT_EQ(slabs.front()->Owner().Name(), "Slab_25") << "a first slab of GapSize 7";
    EXPECT_EQ(slabs.back()->Owner().Name(), "Slab_0");
  }

  // The platform: one row further down, at the scene root, tagged "Win", a convex trigger.
  SceneObject* platform = w.Platform();
  EXPECT_EQ(platform->Name(), "Last Slab");
  EXPECT_EQ(platform->Parent(), nullptr);
  EXPECT_EQ(platform->Tag(), Tags::Win);
  ASSERT_NE(platform->GetComponent<MeshCollider>(), nullptr);
  EXPECT_TRUE(platform->GetComponent<MeshCollider>()->IsTrigger());
  testsupport::ExpectNear(platform->GetTransform().Position(), {0, -1.483f * 3, 0}, kEps);
  const auto& pc = platform->GetTransform().Children();
  ASSERT_EQ(pc.size(), 2u);
  EXPECT_EQ(pc[0]->Owner().Name(), "Celebration");
  EXPECT_FALSE(pc[0]->Owner().ActiveSelf());
  // The lowest break point belongs to the platform: it has Stop set and names the platform both as
  // the helix ahead and as its single slab, so nothing points past the end of the tower.
  Slab_Break_Point* last = w.Builder().BreakPoints().back().Get();
  EXPECT_EQ(&last->Owner(), &pc[1]->Owner());
  EXPECT_TRUE(last->Stop);
  EXPECT_EQ(last->AheadHelix.Get(), platform);
  ASSERT_EQ(last->Slabs.size(), 1u);
  EXPECT_EQ(last->Slabs[0].Get(), platform);
}

TEST(TowerBuilder, CelebrationComesFirstEvenWhenThePlatformHasChildren) {
  TowerWorld w(kTicks);
  w.MakeScene(Record(3, 3, 50, 6, 2, 0, 0, 0, 100));
  // The child is added between MakeScene and the first frame, because the tower is built on that
  // frame. BuildTower does both in one call and would leave no room for this step.
  w.rt.CreateObject("Rim", w.scene.templates.lastPlatform);
  w.rt.StepFrame(1.0f / 60.0f);
  const auto& pc = w.Platform()->GetTransform().Children();
  ASSERT_EQ(pc.size(), 3u);
  EXPECT_EQ(pc[0]->Owner().Name(), "Celebration");
  EXPECT_EQ(pc[1]->Owner().Name(), "Rim");
}

TEST(TowerBuilder, OnePlatformTowerHasNoRowsAndFollowsThePlatform) {
  TowerWorld w(kTicks);
  Camera* cam = w.AddCamera();
  // With HelixLength 1 the helix list holds the platform alone, so Rows() is empty and the
  // platform sits at height 0 instead of one row down.
  w.BuildTower(Record(1, 3, 50, 6, 2, 10, 10, 10, 300));
  ASSERT_EQ(w.Builder().HelixList().size(), 1u);
  EXPECT_TRUE(w.Builder().Slabs().empty());
  testsupport::ExpectNear(w.Platform()->GetTransform().Position(), glm::vec3(0), kEps);
  Slab_Break_Point* bp = w.Builder().BreakPoints()[0].Get();
  EXPECT_TRUE(bp->Stop);
  EXPECT_EQ(bp->AheadHelix.Get(), w.Platform());
  StaticEvents::StartGameEvent.Raise();
  auto* follow = cam->Owner().GetComponent<CameraController>();
  ASSERT_NE(follow, nullptr);
  // The camera follows the first entry of the helix list. That is normally the top row, and here
  // it is the platform.
  EXPECT_EQ(follow->target.Get(), w.Platform());
}

TEST(TowerBuilder, TwoLevelTowerIsOneGoldenRowWithoutGaps) {
  TowerWorld w(kTicks);
  // The single row is first and last at once, and being last wins. Gaps, neutral and damage are
  // certain at 100 and golden is impossible by chance at 1, so golden slabs without gaps can come
  // only from the row's place.
  w.BuildTower(Record(2, 3, 100, 6, 5, 100, 100, 1, 300));
  ASSERT_EQ(w.Rows().size(), 1u);
  for (SlabHealth* s : SlabsOf(*w.Rows()[0])) {
    EXPECT_NE(dynamic_cast<Currency_Slab_Health*>(s), nullptr);
    EXPECT_TRUE(s->Owner().ActiveSelf());
    EXPECT_EQ(s->slab_Color, &scenes::tower::GoldenSlabColors());
  }
}

TEST(TowerBuilder, FirstRowIsNeutralWithItsFirstSlabAsTheOnlyGap) {
  for (std::int64_t ticks : {kTicks, kTicks + 1, kTicks + 2}) {
    TowerWorld w(ticks);
    // Neutral has no chance at 1 while damage and golden are certain at 100, so neutral slabs in
    // the first row show that its kind is set by its place and not drawn.
    w.BuildTower(Record(5, 4, 1, 6, 3, 1, 100, 100, 300));  // Gaps 1: no other row is gapped by chance
    const auto slabs = SlabsOf(*w.Rows()[0]);
    ASSERT_GT(slabs.size(), 1u);
    for (std::size_t s = 0; s < slabs.size(); ++s) {
      EXPECT_NE(dynamic_cast<Neutral_Slab_Health*>(slabs[s]), nullptr);
      EXPECT_EQ(slabs[s]->Owner().ActiveSelf(), s != 0) << "slab " << s;
    }
    EXPECT_EQ(slabs[0]->mesh.size(), 6u);
  }
}

TEST(TowerBuilder, RowNothingCanBreakGetsOneSlabOpened) {
  // Every middle slab neutral, or every one a damage slab; with Gaps 1 no gap step opens them.
  for (const Level& record : {Record(5, 3, 1, 6, 3, 100, 1, 1, 300), Record(5, 3, 1, 6, 3, 1, 100, 1, 300)}) {
    TowerWorld w(kTicks);
    w.BuildTower(record);
    // Starts at 1 and stops before the last row, since the first row has its own gap and the last
    // is golden.
    for (std::size_t r = 1; r + 1 < w.Rows().size(); ++r) {
      const auto slabs = SlabsOf(*w.Rows()[r]);
      int closed = 0;
      for (SlabHealth* s : slabs) {
        EXPECT_TRUE(Unbreakable(s));
        // Counts the slabs that are switched off, that is the gaps. Exactly one is expected: none
        // would leave the row impassable, and more would mean the rule went on after the row was
        // open.
        closed += !s->Owner().ActiveSelf();
      }
      EXPECT_EQ(closed, 1) << w.Rows()[r]->Name();
    }
  }
}

TEST(TowerBuilder, RowWithGapsOrBreakableSlabsIsLeftAlone) {
  // Gaps 100 with GapRepeatRate 1: exactly the one gap the gap step makes, even in all-neutral rows.
  // Plain slabs only, no gaps by chance: the middle rows stay whole.
  struct Case {
    Level record;
    int gaps;
  };
  for (const Case& c : {Case{Record(5, 3, 100, 6, 1, 100, 1, 1, 300), 1}, Case{Record(5, 3, 1, 6, 3, 1, 1, 1, 300), 0}}) {
    TowerWorld w(kTicks);
    w.BuildTower(c.record);
    // The open-row rule must add nothing in either case: the first already has a gap, the second
    // has breakable slabs. If it acted anyway, the counts would be 2 and 1 instead of 1 and 0.
    for (std::size_t r = 1; r + 1 < w.Rows().size(); ++r) {
      int gaps = 0;
      for (SlabHealth* s : SlabsOf(*w.Rows()[r])) gaps += !s->Owner().ActiveSelf();
      EXPECT_EQ(gaps, c.gaps) << w.Rows()[r]->Name();
    }
  }
}

TEST(TowerBuilder, GapsNeverTakeAWholeRowAndRespectTheRepeatRate) {
  // GapRepeatRate 3 and always gapped: each middle row loses 1 to 3 slabs, never all of them.
  for (std::int64_t ticks = kTicks; ticks < kTicks + 6; ++ticks) {
    TowerWorld w(ticks);
    w.BuildTower(Record(6, 8, 100, 6, 3, 1, 1, 1, 300));
    for (std::size_t r = 1; r + 1 < w.Rows().size(); ++r) {
      const auto slabs = SlabsOf(*w.Rows()[r]);
      int gaps = 0;
      for (SlabHealth* s : slabs) gaps += !s->Owner().ActiveSelf();
      EXPECT_GE(gaps, 1);
      // Two limits meet here: the repeat rate of 3, and the rule that one slab stays. A row of
      // three slabs could lose only two.
      EXPECT_LE(gaps, std::min<int>(3, int(slabs.size()) - 1));
      // RefineSlabParts puts slabs of exactly GapSize parts at the front, and the first slab has
      // that size, so whenever a gap is made it is among those taken.
      EXPECT_FALSE(slabs[0]->Owner().ActiveSelf()) << "the GapSize slab goes first";
    }
  }
}

TEST(TowerBuilder, WholeRingFirstSlabMakesOneSlabRows) {
  TowerWorld w(kTicks);
  // A GapSize of 40 exceeds the 32 parts of the ring, so the first slab takes them all and nothing
  // is left for a second one.
  w.BuildTower(Record(4, 3, 50, 40, 2, 1, 1, 1, 300));
  for (SceneObject* row : w.Rows()) {
    const auto slabs = SlabsOf(*row);
    ASSERT_EQ(slabs.size(), 1u);
    EXPECT_EQ(slabs[0]->mesh.size(), 32u);
  }
  // The first row's single neutral slab is opened by the open-row rule: the whole row is open.
  EXPECT_FALSE(SlabsOf(*w.Rows()[0])[0]->Owner().ActiveSelf());
  // Whatever the gap draw says, a row's only slab may not be taken by the gap step, and a plain
  // slab can be broken, so the open-row rule has no reason to switch it off.
  EXPECT_TRUE(SlabsOf(*w.Rows()[1])[0]->Owner().ActiveSelf());
}

// ---------------------------------------------------------------- random choices

std::vector<std::string> Layout(const TowerWorld& w) {
  // One line of text per slab with its name, gap mark and type, for example "Slab_26 gap
  // SlabHealth". The name gives the parts left over, so equal lists also mean equal slab sizes.
  std::vector<std::string> out;
  for (SceneObject* row : w.Rows())
    for (SlabHealth* s : SlabsOf(*row))
      out.push_back(s->Owner().Name() + (s->Owner().ActiveSelf() ? "" : " gap") + " " + s->TypeName());
  return out;
}

TEST(TowerBuilder, EverySlabReseedsFromTheLowBitsOfTheClock) {
  const Level record = Record(6, 4, 50, 5, 2, 30, 30, 30, 300);
  std::vector<std::string> high;
  {
    TowerWorld b(kTicks + (std::int64_t(10) << 32));  // whole microseconds, as the clock reads
    b.BuildTower(record);
    high = Layout(b);
  }
  TowerWorld a(kTicks);
  a.BuildTower(record);
  EXPECT_EQ(Layout(a), high) << "only the low 32 bits of the ticks seed";
  // The clock moves on while the tower is built, so each slab draws from a seed of its own and the middle
  // rows differ; under a clock that stands still every slab draws alike and all middle rows are the same.
  auto middleRowsDiffer = [](const TowerWorld& w) {
    const auto rows = w.Rows();
    std::vector<std::size_t> sizes1;
    for (SlabHealth* s : SlabsOf(*rows[1])) sizes1.push_back(s->mesh.size());
    int differ = 0;
    for (std::size_t r = 2; r + 1 < rows.size(); ++r) {
      std::vector<std::size_t> sizesR;
      for (SlabHealth* s : SlabsOf(*rows[r])) sizesR.push_back(s->mesh.size());
      differ += sizesR != sizes1;
    }
    return differ;
  };
  EXPECT_GE(2 * middleRowsDiffer(a), int(a.Rows().size()) - 3);
  TowerWorld still(kTicks, 0);
  still.BuildTower(record);
  EXPECT_EQ(middleRowsDiffer(still), 0);
  TowerWorld again(kTicks);
  again.BuildTower(record);
  EXPECT_EQ(Layout(again), Layout(a)) << "the same start gives the same tower";
}

TEST(TowerBuilder, ChanceSettingsMapOntoProbabilities) {
  struct Case {
    std::int32_t setting;
    float chance;
  };
  // Settings from 1 to 100 map evenly onto 0 to 1 as (setting - 1) / 99, so 50 gives 49 / 99,
  // about 0.495. Values outside are held at the ends; the smallest integer is listed because
  // taking 1 from it overflows 32 bits.
  for (const Case& c : std::vector<Case>{{1, 0.0f},
                                        {0, 0.0f},
                                        {-7, 0.0f},
                                        {std::numeric_limits<std::int32_t>::min(), 0.0f},
                                        {50, 49.0f / 99.0f},
                                        {100, 1.0f},
                                        {101, 1.0f},
                                        {std::numeric_limits<std::int32_t>::max(), 1.0f}}) {
    EXPECT_FLOAT_EQ(ChanceOf(c.setting), c.chance) << c.setting;
  }
  // Never on a setting of 1 or less, not even on a draw of exactly 0; always on 100 or more.
  for (std::int32_t never : {1, 0, -3}) {
    EXPECT_FALSE(ChanceHolds(never, 0.0f));
    EXPECT_FALSE(ChanceHolds(never, 1.0f));
  }
  EXPECT_TRUE(ChanceHolds(100, 1.0f));
  EXPECT_TRUE(ChanceHolds(200, 0.0f));
  // A draw equal to the chance still holds, and 0.5 is just above 49 / 99. Settings of 1 or less
  // need a case of their own, since a draw of 0 would otherwise equal their chance of 0.
  EXPECT_TRUE(ChanceHolds(50, 49.0f / 99.0f));
  EXPECT_FALSE(ChanceHolds(50, 0.5f));
}

// ---------------------------------------------------------------- gap candidates

struct SlabRow {
  // Makes one object per size, named a, b, c and so on. The mesh entries stay empty, because the
  // ordering needs only their number.
  explicit SlabRow(Runtime& rt, const std::vector<int>& sizes) {
    for (std::size_t i = 0; i < sizes.size(); ++i) {
      SceneObject* o = rt.CreateObject(std::string(1, char('a' + i)));
      auto* h = o->AddComponent<SlabHealth>();
      h->mesh.resize(std::size_t(sizes[i]));
      slabs.push_back(o);
    }
  }
  // Joins the one-letter names, so an order of objects can be compared with a short string such as
  // "afcedb".
  static std::string Names(const std::vector<SceneObject*>& objects) {
    std::string s;
    for (SceneObject* o : objects) s += o->Name();
    return s;
  }
  std::vector<SceneObject*> slabs;
};

TEST(TowerBuilder, GapCandidatesComeInTheExchangeSortsOrder) {
  Runtime rt;
  Level level = Record(3, 4, 50, 6, 2, 0, 0, 0, 0);
  struct Case {
    std::vector<int> sizes;
    int gapSize;
    const char* order;
  };
  // In the first case a and f match GapSize and go in front. The rest start as b3 c1 d3 e2: c
  // changes places with b, giving c b d e, then e changes places with b, giving c e d b. So d ends
  // up before b although both have 3 parts.
  const std::vector<Case> cases{
      // GapSize slabs first; then the rest by size, the two 3s swapped round (the sort is not stable).
      {{6, 3, 1, 3, 2, 6}, 6, "afcedb"},
      {{6, 3, 1, 3, 2, 6}, 3, "bdceaf"},
      {{32}, 40, "a"},
      {{2, 2, 2}, 2, "abc"},
      {{5, 4, 3, 2, 1}, 9, "edcba"},
  };
  for (const Case& c : cases) {
    level.GapSize = c.gapSize;
    SlabRow row(rt, c.sizes);
    SceneObject* unrelated = rt.CreateObject("x");  // objects without hit points are left out
    auto input = row.slabs;
    // Placed among the slabs and not at the end, so leaving it out must not disturb the order of
    // those around it.
    input.insert(input.begin() + 1, unrelated);
    EXPECT_EQ(SlabRow::Names(Slab_Creatioin_Manager::RefineSlabParts(level, input)), c.order);
  }
}

TEST(TowerBuilder, GapStepKeepsOneSlabStanding) {
  Runtime rt;
  struct Case {
    int slabs, count, gaps;
  };
  // Gaps are taken from the front of the list, at most one fewer than there are slabs: 9 asked of
  // 5 gives 4, 3 asked of 1 gives 0. A count of zero or less takes none.
  for (const Case& c : std::vector<Case>{{5, 1, 1}, {5, 3, 3}, {5, 9, 4}, {2, 3, 1}, {1, 3, 0}, {4, 0, 0}, {4, -2, 0}}) {
    SlabRow row(rt, std::vector<int>(std::size_t(c.slabs), 1));
    Slab_Creatioin_Manager::PartToDisable(c.count, row.slabs);
    int off = 0;
    for (std::size_t i = 0; i < row.slabs.size(); ++i) {
      off += !row.slabs[i]->ActiveSelf();
      EXPECT_EQ(row.slabs[i]->ActiveSelf(), int(i) >= c.gaps);
    }
    EXPECT_EQ(off, c.gaps) << c.slabs << " slabs, " << c.count << " asked";
  }
  // An empty list has no slab to keep, and the call only has to return.
  Slab_Creatioin_Manager::PartToDisable(3, {});
}

// ---------------------------------------------------------------- hit points

TEST(TowerBuilder, SplitsATotalOverSlabs) {
  struct Case {
    int total, groups;
    std::vector<int> head;  // the first elements
    int rest;               // every further one
  };
  // The remainder goes out one point at a time from the front: 300 over 97 is 3 with 9 left, so
  // nine slabs get 4. Division rounds towards zero, so -7 over 3 is -2 each, and the negative
  // remainder is not handed out.
  for (const Case& c : std::vector<Case>{{300, 97, std::vector<int>(9, 4), 3},
                                         {10000, 100, {}, 100},
                                         {5, 8, {1, 1, 1, 1, 1}, 0},
                                         {0, 3, {}, 0},
                                         {-7, 3, {}, -2}}) {
    const auto hp = Slab_Creatioin_Manager::CalculteHP(c.total, c.groups);
    ASSERT_EQ(hp.size(), std::size_t(c.groups));
    for (std::size_t i = 0; i < hp.size(); ++i) EXPECT_EQ(hp[i], i < c.head.size() ? c.head[i] : c.rest);
  }
  EXPECT_TRUE(Slab_Creatioin_Manager::CalculteHP(300, 0).empty()) << "no slabs: nothing to divide";
  EXPECT_TRUE(Slab_Creatioin_Manager::CalculteHP(300, -4).empty());
}

TEST(TowerBuilder, ThreeHundredOverNinetySevenSlabs) {
  // Rows 1 and 7 hold 21 slabs (a first slab of 12, then 20 single parts), rows 2 to 6 hold 11 (12, then
  // ten pairs): 97 slabs sharing 300 hit points as 9 x 4 and 88 x 3. A clock that stands still during the
  // build gives every slab of a row the same draw, and this layout.
  TowerWorld w(kMixedTicks, 0);
  w.BuildTower(Record(8, 2, 1, 12, 2, 1, 1, 1, 300));
  ASSERT_EQ(w.Builder().Slabs().size(), 97u);
  EXPECT_EQ(SlabsOf(*w.Rows()[0]).size(), 21u);
  EXPECT_EQ(SlabsOf(*w.Rows()[1]).size(), 11u);
  const auto hp = HitPoints(w);
  // Row 1 (22 children): its first 12 slabs halved, 4 -> 2 for the first nine, 3 -> 1 for the next three.
  const std::vector<int> row1{2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  EXPECT_EQ(std::vector<int>(hp.begin(), hp.begin() + 21), row1);
  // Row 2 (12 children): seven halved to 1, four keep 3.
  EXPECT_EQ(std::vector<int>(hp.begin() + 21, hp.begin() + 32), (std::vector<int>{1, 1, 1, 1, 1, 1, 1, 3, 3, 3, 3}));
  EXPECT_EQ(hp, ExpectedHitPoints(w, 300));
}

TEST(TowerBuilder, TenThousandOverAHundredSlabsIsCappedThenHalved) {
  // Ten rows of ten slabs (a first slab of 23, then nine single parts): 100 each, capped to 50; in every
  // row (11 children) the first six are halved to 25, the last four keep 50.
  TowerWorld w(kTicks);
  w.BuildTower(Record(11, 1, 1, 23, 2, 1, 1, 1, 10000));
  ASSERT_EQ(w.Builder().Slabs().size(), 100u);
  const auto rows = w.Rows();
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    std::vector<int> hp;
    for (SlabHealth* s : SlabsOf(*rows[r])) hp.push_back(s->getTotalHealth());
    EXPECT_EQ(hp, (std::vector<int>{25, 25, 25, 25, 25, 25, 50, 50, 50, 50})) << rows[r]->Name();
  }
  // The golden row's slabs come out of the halving at 25 or 50, and both end at 5.
  for (SlabHealth* s : SlabsOf(*rows.back())) EXPECT_EQ(s->getTotalHealth(), 5) << "golden slabs cap themselves";
}

TEST(TowerBuilder, MoreSlabsThanHitPointsLeavesTheFirstHalvesAtOne) {
  TowerWorld w(kTicks);
  // Three rows of ten slabs share 3 points, so the split gives 1 to the first three slabs and 0 to
  // the other 27.
  w.BuildTower(Record(4, 1, 1, 23, 2, 1, 1, 1, 3));
  const auto hp = HitPoints(w);
  EXPECT_EQ(hp, ExpectedHitPoints(w, 3));
  for (SceneObject* row : w.Rows()) {
    const auto slabs = SlabsOf(*row);
    // Halving lifts 0 to 1, so the first six of ten slabs have a point and the last four have
    // none. The bound uses the slab count, which for ten slabs gives the same 5 as the 11 children
    // do.
    for (std::size_t s = 0; s < slabs.size(); ++s) EXPECT_EQ(slabs[s]->getTotalHealth() >= 1, s <= slabs.size() / 2);
  }
}

// ---------------------------------------------------------------- the tutorial level and the events

struct EventLog {
  // The handlers hold this object's address, so the log must stay where it was made while it is
  // subscribed. It has to exist before the tower is built, as the events are raised during the
  // build frame.
  EventLog() {
    ids.push_back(StaticEvents::TutorialEvents.TutorialGameEvent.Subscribe([this] { seen.push_back("tutorial game"); }));
    ids.push_back(StaticEvents::TutorialEvents.Tutorial1Event.Subscribe([this] { seen.push_back("tutorial 1"); }));
    ids.push_back(StaticEvents::PreStartGameEvent.Subscribe([this] { seen.push_back("pre start"); }));
  }
  // The events are static and outlive the log, so a handler left behind would write into a dead
  // object. Ids are matched by position, so this order must follow the one in the constructor.
  ~EventLog() {
    StaticEvents::TutorialEvents.TutorialGameEvent.Unsubscribe(ids[0]);
    StaticEvents::TutorialEvents.Tutorial1Event.Unsubscribe(ids[1]);
    StaticEvents::PreStartGameEvent.Unsubscribe(ids[2]);
  }
  std::vector<SubscriptionId> ids;
  std::vector<std::string> seen;
};

TEST(TowerBuilder, TutorialLevelKeepsTheRecordsHeightWithTheTutorialValues) {
  TowerWorld w(kTicks);
  Camera* cam = w.AddCamera();
  EventLog events;
  // Apart from the height of 20, the record differs from the tutorial values on purpose: the
  // checks below expect a first slab of 7 instead of 4, plain middle rows despite chances of 90,
  // and 300 hit points instead of 5000.
  w.BuildTower(Record(20, 3, 50, 4, 2, 90, 90, 90, 5000), /*levelNumber=*/1, /*tutorial=*/0);
  EXPECT_EQ(w.Rows().size(), 19u);
  EXPECT_THAT(events.seen, testing::ElementsAre("tutorial game", "tutorial 1"));
  for (SceneObject* row : w.Rows()) EXPECT_EQ(SlabsOf(*row).front()->mesh.size(), 7u);
  const auto rows = w.Rows();
  for (std::size_t r = 1; r + 1 < rows.size(); ++r)
    for (SlabHealth* s : SlabsOf(*rows[r])) EXPECT_STREQ(s->TypeName(), "SlabHealth");
  EXPECT_EQ(HitPoints(w), ExpectedHitPoints(w, 300));
  // The tutorial event brought the camera in and let the player turn the tower.
  ASSERT_NE(cam->Owner().GetComponent<CameraController>(), nullptr);
  // StartGameEvent is not raised in this test, so the follow can only have been set up by the
  // tutorial events.
  EXPECT_EQ(cam->Owner().GetComponent<CameraController>()->target.Get(), rows[0]);
  EXPECT_TRUE(w.scene.helixParent->GetComponent<ManualRotation>()->Enabled());
}

TEST(TowerBuilder, PreStartFollowsTheBuildOnceTheTutorialIsDone) {
  struct Case {
    int levelNumber, tutorial;
    std::vector<std::string> events;
  };
  // Two separate conditions: level 1 raises the tutorial events, and a marker of 1 or more raises
  // the pre-start event. Level 1 with marker 1 meets both, and the pre-start event then comes
  // last.
  for (const Case& c : std::vector<Case>{{1, 0, {"tutorial game", "tutorial 1"}},
                                         {2, 1, {"pre start"}},
                                         {7, 3, {"pre start"}},
                                         {1, 1, {"tutorial game", "tutorial 1", "pre start"}}}) {
    TowerWorld w(kTicks);
    EventLog events;
    w.BuildTower(Record(4, 3, 50, 6, 2, 10, 10, 10, 300), c.levelNumber, c.tutorial);
    EXPECT_EQ(events.seen, c.events) << "level " << c.levelNumber << " marker " << c.tutorial;
  }
}

TEST(TowerBuilder, GameStartBringsTheCameraInAndStartsTheFollow) {
  TowerWorld w(kTicks);
  Camera* cam = w.AddCamera();
  w.BuildTower(Record(5, 3, 50, 6, 2, 10, 10, 10, 300));
  StaticEvents::StartGameEvent.Raise();
  auto* follow = cam->Owner().GetComponent<CameraController>();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->target.Get(), w.Rows()[0]);
  w.rt.RunSeconds(0.2f);
  EXPECT_FALSE(follow->allow) << "the glide waits a quarter second";
  // Brings the total to 1.4 seconds, enough for the quarter-second wait and the glide. Following
  // is allowed only once the glide is over, and the camera values below are its end pose.
  w.rt.RunSeconds(1.2f);
  EXPECT_TRUE(follow->allow);
  EXPECT_NEAR(cam->fieldOfView, 64.0f, kEps);
  EXPECT_NEAR(cam->GetTransform().EulerAngles().x, 40.0f, 0.01f);
  testsupport::ExpectNear(cam->GetTransform().Position(), {0, 2.39f, -4.3f}, 0.01f);
  StaticEvents::StartGameEvent.Raise();
  EXPECT_EQ(cam->Owner().GetComponents<CameraController>().size(), 1u) << "a second start reuses the follow";
}

TEST(TowerBuilder, DisabledBuilderLeavesNothingOnTheBus) {
  // Taken before the world exists, so the last check compares the bus with its state before any
  // part of the scene subscribed.
  const std::size_t before = StaticEvents::TotalSubscriptions();
  {
    TowerWorld w(kTicks);
    w.BuildTower(Record(3, 3, 50, 6, 2, 10, 10, 10, 300));
    // Each switch off must drop the subscription that the next switch on adds again. If it stayed,
    // three rounds would leave three extra handlers and one start would run the builder's handler
    // several times.
    for (int i = 0; i < 3; ++i) {
      w.scene.builder->SetEnabled(false);
      w.scene.builder->SetEnabled(true);
    }
    EXPECT_EQ(StaticEvents::StartGameEvent.Count(), 2u) << "the builder and the helix rotation, once each";
  }
  EXPECT_EQ(StaticEvents::TotalSubscriptions(), before);
}

// ---------------------------------------------------------------- bad records

TEST(TowerBuilder, RecordsAtOrPastTheLimitsBuildSafely) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  struct Case {
    const char* what;
    Level record;
    std::size_t rows;
    bool warned;
  };
  // A warning is expected only where HelixLength, GapSize or SlabSize is below 1. Oversized slabs,
  // chances outside 1 to 100 and odd hit point totals are taken without one. The row count is
  // HelixLength - 1, and never below 0.
  const std::vector<Case> cases{
      {"HelixLength 0", Record(0, 3, 50, 6, 2, 10, 10, 10, 300), 0, true},
      {"HelixLength -5", Record(-5, 3, 50, 6, 2, 10, 10, 10, 300), 0, true},
      {"HelixLength 1", Record(1, 3, 50, 6, 2, 10, 10, 10, 300), 0, false},
      {"HelixLength 2", Record(2, 3, 50, 6, 2, 10, 10, 10, 300), 1, false},
      {"GapSize 0", Record(4, 3, 50, 0, 2, 10, 10, 10, 300), 3, true},
      {"GapSize 32", Record(4, 3, 50, 32, 2, 10, 10, 10, 300), 3, false},
      {"GapSize max", Record(4, 3, 50, kMax, 2, 10, 10, 10, 300), 3, false},
      {"SlabSize 0", Record(4, 0, 50, 6, 2, 10, 10, 10, 300), 3, true},
      {"SlabSize 1", Record(4, 1, 50, 6, 2, 10, 10, 10, 300), 3, false},
      {"SlabSize max", Record(4, kMax, 50, 6, kMax, 10, 10, 10, 300), 3, false},
      {"chances below 1", Record(4, 3, -50, 6, -2, -1, 0, -100, 300), 3, false},
      {"chances above 100", Record(4, 3, 500, 6, 2, 101, 900, kMax, 300), 3, false},
      {"SlabHealthCount 0", Record(4, 3, 50, 6, 2, 10, 10, 10, 0), 3, false},
      {"SlabHealthCount negative", Record(4, 3, 50, 6, 2, 10, 10, 10, -1000), 3, false},
      {"SlabHealthCount max", Record(4, 3, 50, 6, 2, 10, 10, 10, kMax), 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TowerWorld w(kTicks);
    w.BuildTower(c.record);
    EXPECT_EQ(w.Rows().size(), c.rows);
    for (SceneObject* row : w.Rows()) EXPECT_EQ(PartsOf(*row).size(), 32u);
    ASSERT_NE(w.Platform(), nullptr);
    // The TowerWorld constructor clears the log, so the counts belong to this case alone.
    EXPECT_EQ(log::CountAtLeast(spdlog::level::warn) > 0, c.warned);
    EXPECT_EQ(log::CountAtLeast(spdlog::level::err), 0u);
    for (const auto& s : w.Builder().Slabs()) EXPECT_LE(s->getTotalHealth(), 50);
    ExpectEveryRowOpen(w);
  }
}

TEST(TowerBuilder, FirstRunCopyOfTheFirstRecordIsClampedToo) {
  TowerWorld w(kTicks);
  w.data.levels.SetDefaultLevel(Record(4, 0, 50, 0, 2, 10, 10, 10, 300));
  w.data.levels.SetLevelCredentials();  // nothing stored: the first level's record, as it stands
  w.data.gameData.SetLevelNumber(3);
  w.scene = scenes::tower::BuildPlayTower(w.rt, &w.data.setting);
  w.rt.StepFrame(1.0f / 60.0f);
  ASSERT_EQ(w.Rows().size(), 3u);
  for (SceneObject* row : w.Rows()) EXPECT_EQ(PartsOf(*row).size(), 32u);
  EXPECT_EQ(log::CountAtLeast(spdlog::level::warn), 1u) << "one line for the whole record";
}

TEST(TowerBuilder, ImpossibleHeightIsCutToTheRowLimit) {
  Level huge = Record(std::numeric_limits<std::int32_t>::max(), 3, 50, 6, 2, 10, 10, 10, 300);
  // Asks the clamp directly, since a tower of that height could not be built in a test. The second
  // check shows that a height of 300 lies within the limit and passes unchanged.
  EXPECT_EQ(Slab_Creatioin_Manager::ClampedForBuild(huge).HelixLength, Slab_Creatioin_Manager::kMaxHelixLength);
  EXPECT_EQ(Slab_Creatioin_Manager::ClampedForBuild(Record(300, 3, 50, 6, 2, 1, 1, 1, 1)).HelixLength, 300);
}

TEST(TowerBuilder, MissingTemplateBuildsNothingAndSaysSo) {
  TowerWorld w(kTicks);
  w.MakeScene(Record(4, 3, 50, 6, 2, 10, 10, 10, 300));
  // Cleared after the scene is made and before the frame that builds the tower. The helix list
  // then stays empty, so Platform(), which takes its last entry, must not be called in this test.
  w.scene.builder->SlabTemplate = nullptr;
  w.rt.StepFrame(1.0f / 60.0f);
  EXPECT_TRUE(w.Builder().HelixList().empty());
  EXPECT_EQ(log::CountAtLeast(spdlog::level::err), 1u);
}

}  // namespace
