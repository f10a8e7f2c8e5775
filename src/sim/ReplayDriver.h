#pragma once
// Plays recorded pointer events back at the frames they were recorded in.
#include "sim/InputDriver.h"
#include "sim/Recording.h"

#include <cstddef>

namespace sim {

class ReplayDriver final : public InputDriver {
 public:
  explicit ReplayDriver(const std::vector<InputEvent>& events) : events_(events) {}

  void BeforeFrame(engine::Runtime&, const PlayScenePeek&, std::int64_t frame,
                   std::vector<engine::PointerEvent>& out) override {
    while (next_ < events_.size() && events_[next_].frame <= frame) out.push_back(events_[next_++].event);
  }

 private:
  const std::vector<InputEvent>& events_;
  std::size_t next_ = 0;
};

}  // namespace sim
