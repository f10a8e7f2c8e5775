#include "platform/core/Routine.h"

#include "platform/core/Runtime.h"

namespace engine {

// Every wait lasts at least until the next frame.
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
  const auto& t = Runtime::Current().Time();
  wait = Wait::Seconds;
  resumeAt = double(t.time) + double(w.seconds);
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
