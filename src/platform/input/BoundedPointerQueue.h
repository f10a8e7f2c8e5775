#pragma once
// Keeps a queue of pointer changes bounded across a long stall (nobody draining it for seconds) without
// ever losing a press or a release: once the queue is full, a motion replaces the motion just before
// it, and when that is not enough every run of motions is merged into its newest one. Motions only
// carry a position, so a merged run ends where the original ended. Presses and releases always join.
#include <cstddef>
#include <vector>

namespace engine {

// `isMotion(e)`: e only moves the pointer. `sameStream(a, b)`: motions a and b move the same pointer
// (one device, one finger), so b may stand for both.
template <class E, class IsMotion, class SameStream>
void PushBounded(std::vector<E>& queue, const E& event, std::size_t capacity, IsMotion isMotion,
                 SameStream sameStream) {
  auto mergesInto = [&](const E& earlier, const E& later) {
    return isMotion(earlier) && isMotion(later) && sameStream(earlier, later);
  };
  if (queue.size() >= capacity && isMotion(event) && !queue.empty() && mergesInto(queue.back(), event)) {
    queue.back() = event;
    return;
  }
  if (queue.size() >= capacity) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < queue.size(); ++i) {
      if (i + 1 < queue.size() && mergesInto(queue[i], queue[i + 1])) continue;  // the next one stands for it
      queue[kept++] = queue[i];
    }
    queue.resize(kept);
  }
  // Full of presses and releases: a motion waits for the next one (or the release) to carry its place.
  if (queue.size() >= capacity && isMotion(event)) return;
  queue.push_back(event);
}

}  // namespace engine
