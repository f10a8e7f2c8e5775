#include "sim/TowerView.h"

#include "bus/Tags.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "tower/Currency_Slab_Health.h"
#include "tower/Damage_Slab_Health.h"
#include "tower/Neutral_Slab_Health.h"
#include "tower/Slab_Creatioin_Manager.h"

#include <cmath>
#include <vector>

namespace sim {
namespace {

constexpr float kRowTop = 0.26f;  // a part's top over its row's origin

float Wrap360(float h) {
  h = std::fmod(h, 360.0f);
  return h < 0 ? h + 360.0f : h;
}

PartLook LookOf(const SlabHealth& s) {
  if (dynamic_cast<const Damage_Slab_Health*>(&s)) return PartLook::Damage;
  if (dynamic_cast<const Neutral_Slab_Health*>(&s)) return PartLook::Neutral;
  if (dynamic_cast<const Currency_Slab_Health*>(&s)) return PartLook::Golden;
  return PartLook::Plain;
}

// A slab still standing in its row: shown, not broken, not released (released parts lose their tag).
bool Standing(const engine::SceneObject& slabObject, const SlabHealth& s) {
  if (!slabObject.ActiveSelf() || s.getHealthCount() < 1) return false;
  const auto& children = slabObject.GetTransform().Children();
  return !children.empty() && children.front()->Owner().CompareTag(Tags::Slab);
}

}  // namespace

float HeadingDifference(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

std::optional<RowView> ViewUnder(const Slab_Creatioin_Manager& tower, const glm::vec3& ball) {
  const auto& rows = tower.HelixList();
  for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
    const engine::SceneObject* row = rows[r].Get();
    if (!row) continue;
    const engine::Transform& t = row->GetTransform();
    if (t.Position().y + kRowTop >= ball.y) continue;
    RowView view;
    view.row = int(r);
    const glm::vec3 local = glm::inverse(t.Rotation()) * (ball - t.Position());
    view.ballHeading = Wrap360(glm::degrees(std::atan2(local.x, local.z)));
    view.axisDistance = std::max(0.2f, std::hypot(local.x, local.z));
    for (const engine::Transform* child : t.Children()) {
      const SlabHealth* s = child->Owner().GetComponent<SlabHealth>();
      if (!s || !Standing(child->Owner(), *s)) continue;
      const glm::quat q = glm::inverse(t.Rotation()) * child->Rotation();
      const glm::vec3 f = q * glm::vec3(0, 0, 1);
      const int first = int(std::lround(Wrap360(glm::degrees(std::atan2(f.x, f.z))) / kPartDegrees)) % 32;
      for (std::size_t k = 0; k < s->mesh.size() && k < 32; ++k) {
        const int p = (first + int(k)) % 32;
        view.parts[p] = LookOf(*s);
        view.slab[p] = s;
      }
    }
    return view;
  }
  return std::nullopt;
}

std::optional<AimChoice> ChooseAim(const RowView& v, bool avoidDamage) {
  // Open runs, around the ring.
  struct Run {
    int start, length;
  };
  std::vector<Run> runs;
  int firstSolid = -1;
  for (int p = 0; p < 32; ++p)
    if (v.parts[p] != PartLook::Open) {
      firstSolid = p;
      break;
    }
  if (firstSolid < 0) return std::nullopt;  // nothing stands: the ball falls wherever it is
  for (int i = 1, p; i <= 32; ++i) {
    p = (firstSolid + i) % 32;
    if (v.parts[p] != PartLook::Open) continue;
    if (!runs.empty() && (runs.back().start + runs.back().length) % 32 == p) ++runs.back().length;
    else runs.push_back({p, 1});
  }
  const float partArc = glm::radians(kPartDegrees) * v.axisDistance;
  const int needed = std::max(1, int(std::ceil((2.0f * v.ballRadius + 0.04f) / partArc)));
  const Run* best = nullptr;
  float bestDistance = 1e9f;
  int widest = 0;
  for (const Run& r : runs) widest = std::max(widest, r.length);
  for (const Run& r : runs) {
    if (r.length < std::min(needed, widest)) continue;
    const float centre = (float(r.start) + 0.5f * float(r.length)) * kPartDegrees;
    const float d = std::fabs(HeadingDifference(centre, v.ballHeading));
    if (d < bestDistance) bestDistance = d, best = &r;
  }
  if (best && best->length >= needed) {
    // The nearest place in the run where the ball clears both edges (with a little to spare): a player
    // moves no further than needed, which keeps the ball over the shaft the rows below share.
    const float runStart = float(best->start) * kPartDegrees, runLength = float(best->length) * kPartDegrees;
    const float ballHalf = glm::degrees(v.ballRadius / v.axisDistance) + 1.5f;
    const float into = HeadingDifference(v.ballHeading, runStart);  // where the ball is from the run's start
    float at = runLength * 0.5f;
    if (runLength > 2.0f * ballHalf) at = std::clamp(into, ballHalf, runLength - ballHalf);
    const float spare = 0.5f * (float(best->length) * partArc - 2.0f * v.ballRadius) / v.axisDistance;
    return AimChoice{Wrap360(runStart + at), true, std::max(0.5f, std::min(2.0f, glm::degrees(spare)))};
  }
  if (!avoidDamage) {
    if (best) {
      const float centre = (float(best->start) + 0.5f * float(best->length)) * kPartDegrees;
      return AimChoice{std::fmod(centre, 360.0f), true, 2.0f};
    }
    return std::nullopt;
  }
  // No way through: the breakable slab that opens one for the fewest hit points. A slab that leaves too
  // narrow a hole costs its own hit points and its cheaper breakable neighbour's too; damage slabs are
  // never chosen while anything else is left.
  auto breakable = [&](int p) { return v.parts[p] == PartLook::Plain || v.parts[p] == PartLook::Golden; };
  // A slab's first part and its number of parts.
  auto partsOf = [&](const SlabHealth* s) {
    int first = -1, n = 0;
    for (int p = 0; p < 32; ++p)
      if (v.slab[p] == s) first = first < 0 ? p : first, ++n;
    return std::pair<int, int>(first, n);
  };
  const SlabHealth* target = nullptr;
  float targetDistance = 1e9f;
  int targetCost = 1 << 30;
  for (int p = 0; p < 32; ++p) {
    if (!breakable(p) || (p > 0 && v.slab[p - 1] == v.slab[p])) continue;  // each slab once, at its first part
    const SlabHealth* s = v.slab[p];
    const auto [first, n] = partsOf(s);
    int open = n;
    for (int q = (first + 31) % 32; v.parts[q] == PartLook::Open && open < 32; q = (q + 31) % 32) ++open;
    for (int q = (first + n) % 32; v.parts[q] == PartLook::Open && open < 32; q = (q + 1) % 32) ++open;
    int cost = s->getHealthCount();
    if (open < needed) {
      const int left = (first + 31) % 32, right = (first + n) % 32;
      int extra = 1 << 20;
      if (breakable(left)) extra = std::min(extra, v.slab[left]->getHealthCount());
      if (breakable(right)) extra = std::min(extra, v.slab[right]->getHealthCount());
      cost += extra;
    }
    const float d = std::fabs(HeadingDifference((float(first) + 0.5f * float(n)) * kPartDegrees, v.ballHeading));
    if (cost < targetCost || (cost == targetCost && d < targetDistance)) target = s, targetCost = cost, targetDistance = d;
  }
  if (target) {
    const auto [first, n] = partsOf(target);
    const float centre = Wrap360((float(first) + 0.5f * float(n)) * kPartDegrees);
    return AimChoice{centre, false, 0.45f * kPartDegrees * float(n)};
  }
  if (best) {
    const float centre = (float(best->start) + 0.5f * float(best->length)) * kPartDegrees;
    return AimChoice{std::fmod(centre, 360.0f), true, 2.0f};
  }
  // Only unbreakable slabs and no gap: a neutral slab at least costs the ball nothing.
  for (int p = 0; p < 32; ++p)
    if (v.parts[p] == PartLook::Neutral) return AimChoice{(float(p) + 0.5f) * kPartDegrees, false, 4.0f};
  return std::nullopt;
}

}  // namespace sim
