#pragma once
// What draws a frame: the GL backend (platform/sdl) or the headless one that draws nothing.
#include "platform/render/DrawList.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* Name() const = 0;
  virtual void Draw(const render::DrawList& frame) = 0;
};

// Tests and tools: every component works, nothing reaches a screen.
class HeadlessRenderBackend final : public RenderBackend {
 public:
  const char* Name() const override { return "headless"; }
  void Draw(const render::DrawList& frame) override { ++framesDrawn_; }
  int FramesDrawn() const { return framesDrawn_; }

 private:
  int framesDrawn_ = 0;
};

}  // namespace engine
