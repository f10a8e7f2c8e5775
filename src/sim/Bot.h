#pragma once
// A player as a reasonable person plays: merges equal balls, buys while the stored gold pays for a ball and
// a slot is free, then presses Drop and waits; closes the first level's dialog, and presses the
// level-complete dialog's button. Everything goes through the pointer as a finger would: taps on buttons
// (where the UI would route them) and drags on the merge table from one ball's place on the screen to
// another's. One gesture at a time; between gestures it waits for the table to settle.
#include "sim/InputDriver.h"

#include "platform/core/MathUtil.h"

#include <deque>
#include <optional>

namespace engine {
class Runtime;
class UIButton;
}  // namespace engine

namespace sim {

class Bot final : public InputDriver {
 public:
  static constexpr int kDragFrames = 12;   // pointer down to release over another ball
  static constexpr int kSettleFrames = 6;  // pause after a gesture, as a person's would be
  // While balls fall: when the lowest ball has not come down by kProgressDrop within kStallFrames, the
  // tower is turned by a short horizontal swipe, so the balls find a gap or a weaker slab.
  static constexpr int kStallFrames = 90;
  static constexpr float kProgressDrop = 0.3f;
  static constexpr float kSwipePixels = 90.0f;
  static constexpr int kSwipeFrames = 6;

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

  std::deque<Step> plan_;
  std::int64_t idleUntil_ = 0;
  int sceneId_ = -1;
  bool dropped_ = false;  // pressed Drop in this load of the scene: the table is left alone
  float lowestBall_ = 0;  // the lowest falling ball's height at the last progress
  std::int64_t progressFrame_ = 0;
};

// Where the button can be pressed (the middle of its rectangle, when the UI would route a press there to it).
std::optional<glm::vec2> ButtonPressPoint(engine::Runtime& rt, const engine::UIButton& button);

}  // namespace sim
