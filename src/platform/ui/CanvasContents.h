#pragma once
// What the render server takes from the canvases each frame (as its screen layers, CanvasLayers.h): every
// active canvas laid out (which also places it, in front of its camera when it has one), the camera it
// stands in front of, and the renderers below it, which belong to that canvas rather than to the 3D scene.
#include "platform/core/Input.h"
#include "platform/render/ScreenLayers.h"
#include "platform/ui/UILayout.h"

#include <vector>

namespace engine {

class Canvas;

// As a screen layer: owner is the canvas's object; camera is set for a camera-space canvas with a usable
// camera (null for an overlay); renderers are the active and enabled ones on the canvas's object and
// below it, UI element or not (a coin under the gold counter has no RectTransform); those below a nested
// canvas belong to that one.
struct CanvasContents : ScreenLayer {
  Canvas* canvas = nullptr;
  std::vector<UIElementLayout> layout;
};

// Every active canvas of the current runtime, bottom first.
std::vector<CanvasContents> GatherCanvasContents(const ScreenInfo& screen);
// Same, into `out`, reusing its elements' buffers; `canvases` is scratch space. Both are kept by the
// caller from frame to frame, so a frame like the last one allocates nothing.
void GatherCanvasContents(const ScreenInfo& screen, std::vector<Canvas*>& canvases, std::vector<CanvasContents>& out);

}  // namespace engine
