#pragma once
// The canvases as the render server's screen layers (platform/render/ScreenLayers.h): placed, laid out
// and turned into 2D draws (UiPass.h) in drawing order. Canvas calls UseCanvasLayers when the first one
// is enabled, so every render server draws the canvases from then on.
#include "platform/render/ScreenLayers.h"
#include "platform/ui/CanvasContents.h"

#include <vector>

namespace engine {

class CanvasLayers final : public ScreenLayers {
 public:
  void Place(const ScreenInfo& screen) override;
  std::size_t Gather(const ScreenInfo& screen) override;
  const ScreenLayer& Layer(std::size_t i) const override { return contents_[i]; }
  void AppendDraws(std::size_t i, std::vector<render::UiDraw>& out, std::size_t& used) const override;

 private:
  // Kept from frame to frame, so a frame like the last one allocates nothing.
  std::vector<Canvas*> canvases_;
  std::vector<CanvasContents> contents_;
};

// Makes every render server take its screen layers from the canvases (idempotent).
void UseCanvasLayers();

}  // namespace engine
