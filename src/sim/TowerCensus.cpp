/*
 * Builds towers headless, one level at a time, and tallies what their rows are made of.
 * CountLevels grows a record for each level and hands it to CountTower, which sets up a fresh
 * store and runtime, steps one frame so that the tower is built, and lets Count walk the rows. The
 * results hold raw counts, summed by TowerCensus::Add; percentages are worked out only when two
 * censuses are printed or compared, so censuses of different sizes can be set side by side.
 */
#include "sim/TowerCensus.h"

#include "platform/core/MathUtil.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/store/MemoryStore.h"
#include "scenes/Backends.h"
#include "scenes/game/GameAssets.h"
#include "scenes/tower/GrownRecord.h"
#include "scenes/tower/PlayTower.h"
#include "tower/Currency_Slab_Health.h"
#include "tower/Damage_Slab_Health.h"
#include "tower/Neutral_Slab_Health.h"
#include "tower/Slab_Creatioin_Manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <set>
#include <typeinfo>
#include <vector>

namespace sim {
namespace {

enum class Kind { Plain, Neutral, Damage, Golden };

// A slab that is none of the three special classes counts as plain, so a new slab class is tallied
// as plain until it gets a test here.
Kind KindOf(const SlabHealth& s) {
  if (dynamic_cast<const Neutral_Slab_Health*>(&s)) return Kind::Neutral;
  if (dynamic_cast<const Damage_Slab_Health*>(&s)) return Kind::Damage;
  if (dynamic_cast<const Currency_Slab_Health*>(&s)) return Kind::Golden;
  return Kind::Plain;
}

void Count(const Slab_Creatioin_Manager& builder, TowerCensus& c) {
  const auto& rows = builder.HelixList();
  // The empty check is needed because size() is unsigned: 0 - 1 would wrap round to a huge row
  // count.
  const std::size_t rowCount = rows.empty() ? 0 : rows.size() - 1;  // the last entry is the platform
  for (std::size_t r = 0; r < rowCount; ++r) {
    const engine::SceneObject* row = rows[r].Get();
    if (!row) continue;
    ++c.rows;
    std::set<Kind> kinds;
    bool gap = false, first = true;
    std::array<bool, 32> open{};
    // Every part of the ring starts open; the standing slabs below close the parts they cover.
    open.fill(true);
    for (const engine::Transform* child : row->GetTransform().Children()) {
      const SlabHealth* s = child->Owner().GetComponent<SlabHealth>();
      if (!s) continue;
      ++c.slabs;
      // The row's first slab is left out of the sizes even when it is hidden. A slab of 10 parts
      // lands in sizes[8], the last bucket.
      if (!first) ++c.sizes[std::min<std::size_t>(s->mesh.size(), TowerCensus::kMaxSize)];
      first = false;
      // A hidden slab is a gap, yet it still counts in slabs and under its kind below, so the four
      // kinds always add up to slabs.
      if (!child->Owner().ActiveSelf()) {
        ++c.gaps;
        gap = true;
      }
      switch (KindOf(*s)) {
        case Kind::Plain: ++c.plain; break;
        case Kind::Neutral: ++c.neutral; break;
        case Kind::Damage: ++c.damage; break;
        case Kind::Golden: ++c.golden; break;
      }
      if (child->Owner().ActiveSelf()) {
        kinds.insert(KindOf(*s));
        // Taking the row's own rotation out gives the slab's heading in the row's frame. A forward
        // of (1, 0, 0) gives atan2(1, 0) = 90 degrees, so start = 90 / 11.25 = 8 and a slab of 4
        // parts closes parts 8 to 11. A heading of 359 rounds to 32, which the remainder brings
        // back to part 0.
        const glm::quat q = glm::inverse(row->GetTransform().Rotation()) * child->Rotation();
        const glm::vec3 f = q * glm::vec3(0, 0, 1);
        float heading = glm::degrees(std::atan2(f.x, f.z));
        if (heading < 0) heading += 360.0f;
        const int start = int(std::lround(heading / 11.25f)) % 32;
        for (std::size_t k = 0; k < s->mesh.size() && k < 32; ++k) open[(start + k) % 32] = false;
      }
    }
    bool passable = false;
    // The remainder pairs part 31 with part 0, so an opening across the start of the ring is found
    // too.
    for (int p = 0; p < 32; ++p) passable = passable || (open[p] && open[(p + 1) % 32]);
    c.mixedRows += kinds.size() > 1;
    // With 5 rows only rows 1 to 3 can add here; gap and passable are bools and add 0 or 1.
    if (r > 0 && r + 1 < rowCount) c.rowsWithGap += gap, c.passableRows += passable;
  }
}

// An empty total gives 0 instead of a division by zero.
double Pct(std::int64_t n, std::int64_t of) { return of ? 100.0 * double(n) / double(of) : 0.0; }

}  // namespace

// A counter added to the struct must be summed here as well, or CountLevels loses it.
void TowerCensus::Add(const TowerCensus& o) {
  towers += o.towers, rows += o.rows, slabs += o.slabs;
  plain += o.plain, neutral += o.neutral, damage += o.damage, golden += o.golden, gaps += o.gaps;
  for (std::size_t i = 0; i < sizes.size(); ++i) sizes[i] += o.sizes[i];
  mixedRows += o.mixedRows, rowsWithGap += o.rowsWithGap, passableRows += o.passableRows, buildMs += o.buildMs;
}

TowerCensus CountTower(const Level& record, int levelNumber, CensusClock clock, std::int64_t startTicks) {
  engine::MemoryStore store;
  scenes::GameAssets data(store, /*soundOn=*/false);
  data.levels.CurrentLevel = record;
  data.gameData.SetLevelNumber(levelNumber);
  data.gameData.SetTutorial(1);
  engine::RuntimeOptions options;
  options.virtualClock = clock == CensusClock::Virtual;
  options.virtualStartTicks = startTicks;
  TowerCensus c;
  {
    // The scene is given a pointer into `data`, so the runtime has to end before `data` and
    // `store` do; this inner block sees to that.
    engine::Runtime rt(options);
    scenes::InstallHeadlessBackends(rt);
    const auto scene = scenes::tower::BuildPlayTower(rt, &data.setting);
    // The timer starts after the scene is set up, so buildMs covers the stepped frame alone.
    const auto start = std::chrono::steady_clock::now();
    rt.StepFrame(1.0f / 60.0f);  // the build
    c.buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    c.towers = 1;
    // Count reads live scene objects, so it has to run before the runtime goes at the end of this
    // block.
    Count(*scene.builder, c);
  }
  return c;
}

TowerCensus CountLevels(int first, int last, CensusClock clock, std::int64_t startTicks) {
  return CountLevels(first, last, clock, startTicks, scenes::DefaultLevelRecord());
}

TowerCensus CountLevels(int first, int last, CensusClock clock, std::int64_t startTicks, const Level& base) {
  TowerCensus all;
  // Each level starts the virtual clock at its own tick: from 0, level 3 starts at 30'000'057. The
  // cast widens before multiplying, since the product would overflow a 32-bit int from level 215
  // on. A `first` above `last` gives an all-zero census.
  for (int n = first; n <= last; ++n)
    all.Add(CountTower(scenes::tower::GrownRecord(base, n), n, clock,
                       startTicks + std::int64_t(n) * 10'000'019));
  return all;
}

std::string CensusMarkdown(const TowerCensus& w, const TowerCensus& v) {
  std::string s = fmt::format("| | wall clock | virtual clock |\n|---|---:|---:|\n| towers | {} | {} |\n| rows | {} | {} |\n"
                              "| slabs | {} | {} |\n",
                              w.towers, v.towers, w.rows, v.rows, w.slabs, v.slabs);
  auto line = [&](const char* name, std::int64_t a, std::int64_t ao, std::int64_t b, std::int64_t bo) {
    s += fmt::format("| {} | {:.2f}% | {:.2f}% |\n", name, Pct(a, ao), Pct(b, bo));
  };
  line("plain slabs", w.plain, w.slabs, v.plain, v.slabs);
  line("neutral slabs", w.neutral, w.slabs, v.neutral, v.slabs);
  line("damage slabs", w.damage, w.slabs, v.damage, v.slabs);
  line("golden slabs", w.golden, w.slabs, v.golden, v.slabs);
  line("gaps", w.gaps, w.slabs, v.gaps, v.slabs);
  // Size shares are taken of the slabs that have a size from 1 up, not of all slabs, because each
  // row's first slab is missing from sizes.
  std::int64_t ws = 0, vs = 0;
  for (std::size_t i = 1; i < w.sizes.size(); ++i) ws += w.sizes[i], vs += v.sizes[i];
  // A size that neither census met gets no line.
  for (std::size_t i = 1; i < w.sizes.size(); ++i)
    if (w.sizes[i] || v.sizes[i]) line(fmt::format("slabs of {} parts", i).c_str(), w.sizes[i], ws, v.sizes[i], vs);
  line("mixed rows", w.mixedRows, w.rows, v.mixedRows, v.rows);
  line("rows with a gap", w.rowsWithGap, w.rows, v.rowsWithGap, v.rows);
  line("rows a ball falls through", w.passableRows, w.rows, v.passableRows, v.rows);
  s += fmt::format("| build ms per slab | {:.4f} | {:.4f} |\n", w.slabs ? w.buildMs / double(w.slabs) : 0.0,
                   v.slabs ? v.buildMs / double(v.slabs) : 0.0);
  return s;
}

// Takes the same shares as CensusMarkdown and keeps the largest absolute difference: 40 plain of
// 200 (20%) against 33 of 150 (22%) gives 2. Build time is left out.
double LargestShareGap(const TowerCensus& a, const TowerCensus& b) {
  double worst = 0;
  auto gap = [&](std::int64_t x, std::int64_t xo, std::int64_t y, std::int64_t yo) {
    worst = std::max(worst, std::fabs(Pct(x, xo) - Pct(y, yo)));
  };
  gap(a.plain, a.slabs, b.plain, b.slabs);
  gap(a.neutral, a.slabs, b.neutral, b.slabs);
  gap(a.damage, a.slabs, b.damage, b.slabs);
  gap(a.golden, a.slabs, b.golden, b.slabs);
  gap(a.gaps, a.slabs, b.gaps, b.slabs);
  std::int64_t as = 0, bs = 0;
  for (std::size_t i = 1; i < a.sizes.size(); ++i) as += a.sizes[i], bs += b.sizes[i];
  for (std::size_t i = 1; i < a.sizes.size(); ++i) gap(a.sizes[i], as, b.sizes[i], bs);
  gap(a.mixedRows, a.rows, b.mixedRows, b.rows);
  gap(a.rowsWithGap, a.rows, b.rowsWithGap, b.rows);
  gap(a.passableRows, a.rows, b.passableRows, b.rows);
  return worst;
}

}  // namespace sim
