#pragma once
// What draws a frame: the GL backend (platform/sdl) or the headless one that draws nothing.
#include "platform/render/DrawList.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* Name() const = 0;
  virtual void Draw(const render::DrawList& frame) = 0;
  // Whether labels become pictures (made on their first draw, which can take a while for a new label).
  virtual bool MakesTextPictures() const { return false; }
  // Whether the picture of a text draw is made (or there is nothing to make).
  virtual bool TextMade(const render::UiDraw& label) { return true; }
  // One short step towards that picture (opening the font is a step of its own), so the label's first
  // draw finds it made.
  virtual void PrepareText(const render::UiDraw& label) {}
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
