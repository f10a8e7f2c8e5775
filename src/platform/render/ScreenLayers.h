#pragma once
// The 2D layers the render server draws over the cameras' passes, bottom first: the UI's canvases. The
// render server stands below the UI and knows nothing of canvases; the UI hands it a maker of layer
// sources the first time a canvas is enabled (platform/ui/CanvasLayers.h), and each render server makes
// its own source from it (so every server keeps its own scratch lists). Before that there is nothing to
// draw over the scene.
#include "platform/render/DrawList.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Renderer;
class SceneObject;
struct ScreenInfo;

struct ScreenLayer {
  const SceneObject* owner = nullptr;  // named in warnings
  Camera* camera = nullptr;            // the camera the layer stands in front of; null for an overlay
  // The 3D renderers that belong to the layer: drawn by its camera right after its 2D draws (below an
  // overlay they are drawn by the cameras like any other).
  std::vector<Renderer*> renderers;
};

class ScreenLayers {
 public:
  virtual ~ScreenLayers() = default;

  // Frame start: puts every layer where it stands for this screen (in front of its camera).
  virtual void Place(const ScreenInfo& screen) = 0;
  // Lays out this frame's layers, bottom first (which places them again and poses what is below them);
  // returns how many there are. Layer(i) and AppendDraws(i) read that layout until the next call.
  virtual std::size_t Gather(const ScreenInfo& screen) = 0;
  virtual const ScreenLayer& Layer(std::size_t i) const = 0;
  // Appends layer i's 2D draws to out[used...], reusing the elements there (render::Reuse).
  virtual void AppendDraws(std::size_t i, std::vector<render::UiDraw>& out, std::size_t& used) const = 0;

  using Maker = std::unique_ptr<ScreenLayers> (*)();
  // The maker every render server takes its source from (the UI sets it; process-wide).
  static void SetMaker(Maker maker);
  // A new source from the maker, or null while none is set.
  static std::unique_ptr<ScreenLayers> Make();
};

}  // namespace engine
