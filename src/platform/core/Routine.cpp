#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

#include <cmath>

namespace engine {

// Every wait lasts at least until the next frame. A wait of NaN or of a negative time would never end
// (or means nothing): it lasts just that frame. An infinite wait stays infinite.
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  const auto& t = Runtime::Current().Time();
  double seconds = double(w.seconds);
  if (!(seconds >= 0)) {
    LOG_WARN("routine: a wait of {} seconds resumes at the next frame", w.seconds);
    seconds = 0;
  }
  wait = Wait::Seconds;
  resumeAt = t.time + seconds;
  resumeFrame = t.frameCount + 1;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  wait = Wait::Frame;
  resumeFrame = Runtime::Current().Time().frameCount + 1;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  wait = Wait::Until;
  until = std::move(w.condition);
  resumeFrame = Runtime::Current().Time().frameCount + 1;
  return {};
}

}  // namespace engine
