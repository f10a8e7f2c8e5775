#pragma once
// The tower as a player sees it while the balls fall: which row lies under a ball, which of that row's
// parts are still standing (and of what kind), and where the ball is over the row. Headings are degrees in
// the row's own frame, from +z towards +x, 0 to 360; part j covers headings 11.25 j to 11.25 (j + 1).
#include "platform/core/MathUtil.h"

#include <array>
#include <optional>

class Slab_Creatioin_Manager;
class SlabHealth;

namespace sim {

enum class PartLook { Open, Plain, Golden, Neutral, Damage };

struct RowView {
  int row = -1;                          // index in the tower's rows
  std::array<PartLook, 32> parts{};      // what stands over each part
  std::array<const SlabHealth*, 32> slab{};  // the standing slab over each part (null: open)
  float ballHeading = 0;                 // where the ball is over the row
  float ballRadius = 0.18f;              // the ball's distance from the axis is `axisDistance`
  float axisDistance = 1.0f;
};

inline constexpr float kPartDegrees = 11.25f;

// The row under a ball at `ball` (the first row whose top is below the ball), or nothing once the ball is
// under the last row.
std::optional<RowView> ViewUnder(const Slab_Creatioin_Manager& tower, const glm::vec3& ball);

// a - b wrapped to -180..180 degrees.
float HeadingDifference(float a, float b);

// Where a player would like the ball to be over the row (a row heading): the middle of the nearest open
// run wide enough for the ball; failing that, with `avoidDamage`, the weakest breakable slab (and never a
// damage slab when anything else is left); nothing when the ball is already well placed.
struct AimChoice {
  float heading = 0;
  bool throughGap = false;
  float halfWidth = 0;  // degrees either side of `heading` that still do
};
std::optional<AimChoice> ChooseAim(const RowView& view, bool avoidDamage);

}  // namespace sim
