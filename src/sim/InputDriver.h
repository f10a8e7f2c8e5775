#pragma once
// Gives the pointer events of the next frame: the bot deciding from what it sees, or a recording played back.
#include "platform/input/PointerEvent.h"

#include <cstdint>
#include <vector>

namespace engine {
class Runtime;
}

namespace sim {

struct PlayScenePeek;

class InputDriver {
 public:
  virtual ~InputDriver() = default;
  // Called before frame `frame` runs; appends what the pointer does at its start.
  virtual void BeforeFrame(engine::Runtime& rt, const PlayScenePeek& scene, std::int64_t frame,
                           std::vector<engine::PointerEvent>& out) = 0;
};

}  // namespace sim
