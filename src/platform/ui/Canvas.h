#pragma once
// Root of a screen-space UI tree. The canvas scales its tree from a reference resolution to the
// screen ("match width or height", blended in log space), and places its own transform so that world
// coordinates below it are screen pixels: origin bottom-left, y up, canvas centre at the screen centre.
//
// Elements below it are drawn depth first in child order (later children on top); canvases are drawn
// in ascending sortingOrder, ties in the order they were enabled. A canvas nested under another
// canvas's tree is drawn as its own canvas and skipped by the outer one.
#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/MathUtil.h"

#include <vector>

namespace engine {

class Canvas final : public Component {
  ENGINE_COMPONENT(Canvas)
 public:
  glm::vec2 referenceResolution{720.0f, 1280.0f};
  float matchWidthOrHeight = 0.0f;  // 0: scale by width, 1: by height, in between: blended
  int sortingOrder = 0;

  // Pixels per canvas unit on this screen (1 when the screen or reference size is unusable).
  float ScaleFactor(const ScreenInfo& screen) const;
  // The canvas's own size in canvas units (the screen divided by the scale factor).
  glm::vec2 CanvasSize(const ScreenInfo& screen) const;

  // Enabled canvases of the current runtime, in draw order (bottom first).
  static std::vector<Canvas*> ActiveCanvases();

  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t enableOrder_ = 0;
};

}  // namespace engine
