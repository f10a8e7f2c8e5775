/*
 * Hands the canvases to the render server as layers. Gather refills contents_, which Layer and
 * AppendDraws then read by index.
 */
#include "platform/ui/CanvasLayers.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/UiPass.h"

namespace engine {

void CanvasLayers::Place(const ScreenInfo& screen) { Canvas::PlaceAll(screen, canvases_); }

std::size_t CanvasLayers::Gather(const ScreenInfo& screen) {
  GatherCanvasContents(screen, canvases_, contents_);
  return contents_.size();
}

// `i` must be below the count the last Gather returned; a later Gather replaces what it refers to.
void CanvasLayers::AppendDraws(std::size_t i, std::vector<render::UiDraw>& out, std::size_t& used) const {
  ui_pass::Collect(contents_[i].layout, out, used);
}

void UseCanvasLayers() {
  ScreenLayers::SetMaker([]() -> std::unique_ptr<ScreenLayers> { return std::make_unique<CanvasLayers>(); });
}

}  // namespace engine
