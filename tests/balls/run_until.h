#pragma once
// Runs frames of 1/60 s until a condition holds or a time limit passes.
#include "platform/core/Runtime.h"

namespace balltest {

inline constexpr float kFrame = 1.0f / 60.0f;

// True when `done` held within `seconds`.
template <class F>
bool RunUntil(engine::Runtime& rt, F done, float seconds) {
  for (float t = 0; t < seconds; t += kFrame) {
    if (done()) return true;
    rt.StepFrame(kFrame);
  }
  return done();
}

}  // namespace balltest
