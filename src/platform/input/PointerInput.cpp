#include "platform/input/PointerInput.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/input/BoundedPointerQueue.h"

#include <cmath>

namespace engine {

void PointerInput::AddSource(std::unique_ptr<PointerSource> source) {
  if (source) sources_.push_back(std::move(source));
}

void PointerInput::Push(const PointerEvent& event) {
  PushBounded(
      queued_, event, kQueueCapacity, [](const PointerEvent& e) { return e.type == PointerEventType::Move; },
      [](const PointerEvent&, const PointerEvent&) { return true; });
}

void PointerInput::BeginFrame() {
  frame_.clear();
  for (auto& source : sources_) source->Poll(queued_);
  InputState& input = runtime_.Input();
  for (PointerEvent e : queued_) {
    if (!std::isfinite(e.position.x) || !std::isfinite(e.position.y)) {
      LOG_WARN("pointer event at a non-finite position dropped");
      continue;
    }
    // One pointer: a press while held is only a move, a release without a press is nothing.
    if (e.type == PointerEventType::Down && held_) e.type = PointerEventType::Move;
    if (e.type == PointerEventType::Up && !held_) continue;
    switch (e.type) {
      case PointerEventType::Down: input.PointerDown(e.position); held_ = true; break;
      case PointerEventType::Move: input.PointerMove(e.position); break;
      case PointerEventType::Up: input.PointerUp(e.position); held_ = false; break;
    }
    frame_.push_back(e);
  }
  queued_.clear();
}

}  // namespace engine
