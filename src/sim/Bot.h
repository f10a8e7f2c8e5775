#pragma once
// A player as a reasonable person plays: merges equal balls, buys while the stored gold pays for a ball and
// a slot is free, then presses Drop and waits; closes the first level's dialog, and presses the
// level-complete dialog's button. Everything goes through the pointer as a finger would: taps on buttons
// (where the UI would route them) and drags on the merge table from one ball's place on the screen to
// another's. One gesture at a time; between gestures it waits for the table to settle.
//
// While the balls fall the three kinds of player differ:
//  - current: turns the tower by a short swipe when the balls have not come down for a while;
//  - skilled: watches the row under the lowest ball (its gaps, its slabs, where the ball is over it) and
//    turns the tower so that a gap wide enough for the ball comes under it, or else the weakest breakable
//    slab, never a damage slab while anything else is left; it sees with a person's reaction time, turns
//    at a finger's speed and aims a few degrees off;
//  - novice: turns only once a ball has sat on a row for a while, reacts slowly, turns slowly, aims
//    roughly, and does not tell the slab kinds apart.
// The finger stays on the screen while it turns (held still, it stops the tower) and lets go and takes
// hold again near the screen's edge, as a person does.
#include "sim/InputDriver.h"

#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"

#include <deque>
#include <optional>
#include <string>

namespace engine {
class Runtime;
class UIButton;
}  // namespace engine

namespace sim {

enum class BotKind { Current, Skilled, Novice };
const char* BotKindName(BotKind kind);
std::optional<BotKind> BotKindNamed(const std::string& name);

// How a player aims while the balls fall (not used by the current bot).
struct AimStyle {
  int reactionFrames = 15;        // from seeing a row to acting on it
  float degreesPerSecond = 400;   // fastest turn of the tower
  float aimErrorDegrees = 2;      // the aim is off by up to this much, a new amount for each new target
  bool avoidDamage = true;        // reads the slab kinds (and breaks the weakest where no gap will do)
  int noticeFrames = 0;           // a ball must sit on a row this long before the player turns at all
  static AimStyle Of(BotKind kind);
};

class Bot final : public InputDriver {
 public:
  static constexpr int kDragFrames = 12;   // pointer down to release over another ball
  static constexpr int kSettleFrames = 6;  // pause after a gesture, as a person's would be
  // A person with gold to burn still presses Drop after a while: at most this many purchases a load.
  static constexpr int kMostBuysPerLoad = 24;
  // While balls fall: when the lowest ball has not come down by kProgressDrop within kStallFrames, the
  // tower is turned by a short horizontal swipe, so the balls find a gap or a weaker slab.
  static constexpr int kStallFrames = 90;
  static constexpr float kProgressDrop = 0.3f;
  static constexpr float kSwipePixels = 90.0f;
  static constexpr int kSwipeFrames = 6;

  explicit Bot(BotKind kind = BotKind::Current, std::uint32_t seed = 1);

  void BeforeFrame(engine::Runtime& rt, const PlayScenePeek& scene, std::int64_t frame,
                   std::vector<engine::PointerEvent>& out) override;

 private:
  struct Step {
    std::int64_t frame;
    engine::PointerEvent event;
  };
  bool Decide(engine::Runtime& rt, const PlayScenePeek& scene, std::int64_t frame);
  bool TapIfClickable(engine::UIButton* button, std::int64_t frame);
  bool TryMerge(const PlayScenePeek& scene, std::int64_t frame);
  bool TableSettled(const PlayScenePeek& scene) const;
  // The balls are falling (true): turns the tower when they are stuck.
  bool WhileFalling(engine::Runtime& rt, const PlayScenePeek& scene, std::int64_t frame);

  // Aiming players: turn the tower by a finger held on the screen.
  bool Aim(engine::Runtime& rt, const PlayScenePeek& scene, std::int64_t frame, std::vector<engine::PointerEvent>& out);
  void LiftFinger(std::vector<engine::PointerEvent>& out);

  struct Seen {
    int row = -1;
    bool has = false;
    float heading = 0, halfWidth = 0;
  };
  BotKind kind_;
  AimStyle style_;
  engine::Random random_;
  std::deque<Seen> seen_;     // what the player saw, newest last (as long as the reaction time)
  bool fingerDown_ = false;
  bool liftNext_ = false;     // held still this frame: lifts the next
  glm::vec2 finger_{0, 0};
  int targetRow_ = -1;
  float targetHeading_ = -1000;
  float aimError_ = 0;
  int sittingRow_ = -1;
  int tryRow_ = -1;  // trying another side of this row (nothing better in sight)
  float tryHeading_ = 0;
  std::int64_t sittingSince_ = 0;

  std::deque<Step> plan_;
  std::int64_t idleUntil_ = 0;
  int sceneId_ = -1;
  int buys_ = 0;          // purchases in this load of the scene
  bool dropped_ = false;  // pressed Drop in this load of the scene: the table is left alone
  float lowestBall_ = 0;  // the lowest falling ball's height at the last progress
  std::int64_t progressFrame_ = 0;
};

// Where the button can be pressed (the middle of its rectangle, when the UI would route a press there to it).
std::optional<glm::vec2> ButtonPressPoint(engine::Runtime& rt, const engine::UIButton& button);

}  // namespace sim
