#pragma once
// The boot screen's start where labels become pictures (a window): the screen's first picture and the
// splash's ball are made before the boot moves on, a short step a frame, so the start has no long frame.
// The render server makes the title's picture over the first frames (the window keeps its last picture
// meanwhile, see RenderServer::SetSkipsStillFrames); once the boot screen is up, the splash's ball is made
// in a frame of its own and then `start` runs (the publisher SDK and the asset warm-up begin there).
// Where nothing is drawn (headless), the boot starts at once.
#include "platform/core/Component.h"

#include <cstdint>
#include <functional>

namespace scenes {

class BootPictures : public engine::Component {
  ENGINE_COMPONENT(BootPictures)
 public:
  std::function<void()> start;
  // Frames waited at most for the first picture (a window that draws nothing does not keep the boot).
  static constexpr int kMaxWaitFrames = 30;

  // Whether the boot screen's pictures take frames of their own here (a backend that draws labels).
  static bool Needed();

  void OnStart() override;
  void OnUpdate() override;

 private:
  uint64_t drawnAtStart_ = 0;
  int waited_ = 0;
  int step_ = 0;
};

}  // namespace scenes
