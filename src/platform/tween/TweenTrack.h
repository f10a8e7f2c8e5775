#pragma once
// What a tween animates: reads its start value from the target and writes eased values to it.
// The tween server hands a track only the live target object, so a track never outlives what it touches.
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

#include <memory>

namespace engine::detail {

class TweenTrack {
 public:
  virtual ~TweenTrack() = default;
  // Once, when the tween starts (after its delay).
  virtual void Begin(Object& target) = 0;
  // progress: eased progress of the current loop (back and elastic leave [0, 1]).
  // loopsDone: loops already completed, for incremental loops (always 0 for the other loop types).
  virtual void Apply(Object& target, float progress, double loopsDone) = 0;
};

// Starts a track on the current runtime's tween server; an empty handle (and one log line per run)
// when no server is installed.
Tween StartTrack(Object& target, std::unique_ptr<TweenTrack> track, float duration);

}  // namespace engine::detail
