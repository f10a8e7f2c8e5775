/*
 * Builds one entry per active canvas: its layout, its camera and the renderers below it. The
 * vector overload hands fresh buffers to the reusing one, which does the work.
 */
#include "platform/ui/CanvasContents.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

void CollectRenderers(const SceneObject& object, std::vector<Renderer*>& out) {
  for (const auto& component : object.Components())
    if (auto* r = dynamic_cast<Renderer*>(component.get()); r && r->IsActiveAndEnabled()) out.push_back(r);
  for (Transform* childTransform : object.GetTransform().Children()) {
    const SceneObject& child = childTransform->Owner();
    if (!child.ActiveSelf() || child.IsPendingDestroy()) continue;
    // Only an enabled nested canvas ends the walk; below a disabled one, renderers still go to the
    // outer canvas. The starting object is not tested, or every canvas would come out empty.
    if (const Canvas* nested = child.GetComponent<Canvas>(); nested && nested->Enabled()) continue;
    CollectRenderers(child, out);
  }
}

}  // namespace

std::vector<CanvasContents> GatherCanvasContents(const ScreenInfo& screen) {
  std::vector<Canvas*> canvases;
  std::vector<CanvasContents> all;
  GatherCanvasContents(screen, canvases, all);
  return all;
}

void GatherCanvasContents(const ScreenInfo& screen, std::vector<Canvas*>& canvases, std::vector<CanvasContents>& out) {
  Canvas::ActiveCanvases(canvases);
  out.resize(canvases.size());
  for (std::size_t i = 0; i < canvases.size(); ++i) {
    CanvasContents& c = out[i];
    c.canvas = canvases[i];
    c.owner = &c.canvas->Owner();
    // LayoutCanvas appends, so without this the previous frame's elements would stay and be drawn
    // again.
    c.layout.clear();
    LayoutCanvas(*c.canvas, screen, c.layout);
    c.camera = c.canvas->PlacingCamera();
    c.renderers.clear();
    CollectRenderers(c.canvas->Owner(), c.renderers);
  }
}

}  // namespace engine
