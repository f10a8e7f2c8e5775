#pragma once
// What the render server takes from the canvases each frame: every active canvas laid out (which also
// places it, in front of its camera when it has one), the camera it stands in front of, and the
// renderers below it, which belong to that canvas rather than to the 3D scene.
#include "platform/core/Input.h"
#include "platform/ui/UILayout.h"

#include <vector>

namespace engine {

class Camera;
class Canvas;
class Renderer;

struct CanvasContents {
  Canvas* canvas = nullptr;
  Camera* camera = nullptr;  // a camera-space canvas with a usable camera; null for an overlay
  std::vector<UIElementLayout> layout;
  // Active and enabled renderers on the canvas's object and below it, UI element or not (a coin under
  // the gold counter has no RectTransform); those below a nested canvas belong to that one.
  std::vector<Renderer*> renderers;
};

// Every active canvas of the current runtime, bottom first.
std::vector<CanvasContents> GatherCanvasContents(const ScreenInfo& screen);
// Same, into `out`, reusing its elements' buffers; `canvases` is scratch space. Both are kept by the
// caller from frame to frame, so a frame like the last one allocates nothing.
void GatherCanvasContents(const ScreenInfo& screen, std::vector<Canvas*>& canvases, std::vector<CanvasContents>& out);

}  // namespace engine
