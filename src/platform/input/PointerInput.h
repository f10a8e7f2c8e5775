#pragma once
// The pointer server: collects pointer events from its sources (the SDL backend, a test, a bot) and,
// at the start of each frame, applies them in order to Runtime::Input() and keeps them as this frame's
// events for the UI event system. Events pushed during a frame belong to the next one.
#include "platform/core/Server.h"
#include "platform/input/PointerEvent.h"

#include <memory>
#include <vector>

namespace engine {

class Runtime;

// A backend that produces pointer events when polled (once per frame, at the start).
class PointerSource {
 public:
  virtual ~PointerSource() = default;
  virtual void Poll(std::vector<PointerEvent>& out) = 0;
};

class PointerInput final : public Server {
 public:
  explicit PointerInput(Runtime& runtime) : runtime_(runtime) {}

  void AddSource(std::unique_ptr<PointerSource> source);
  // Between two frames at most kQueueCapacity events wait; past that, moves merge (never a press or release).
  static constexpr std::size_t kQueueCapacity = 4096;
  void Push(const PointerEvent& event);
  // Shorthands for tests and bots.
  void Down(const glm::vec2& p) { Push({PointerEventType::Down, p}); }
  void Move(const glm::vec2& p) { Push({PointerEventType::Move, p}); }
  void Up(const glm::vec2& p) { Push({PointerEventType::Up, p}); }
  void Tap(const glm::vec2& p) { Down(p); Up(p); }

  void BeginFrame() override;
  const std::vector<PointerEvent>& FrameEvents() const { return frame_; }

 private:
  Runtime& runtime_;
  std::vector<std::unique_ptr<PointerSource>> sources_;
  std::vector<PointerEvent> queued_;
  std::vector<PointerEvent> frame_;
  bool held_ = false;
};

}  // namespace engine
