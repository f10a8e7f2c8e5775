#include "platform/render/CanvasContents.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"

namespace engine {
namespace {

void CollectRenderers(const SceneObject& object, std::vector<Renderer*>& out) {
  for (Renderer* r : object.GetComponents<Renderer>())
    if (r->IsActiveAndEnabled()) out.push_back(r);
  for (Transform* childTransform : object.GetTransform().Children()) {
    const SceneObject& child = childTransform->Owner();
    if (!child.ActiveSelf() || child.IsPendingDestroy()) continue;
    if (const Canvas* nested = child.GetComponent<Canvas>(); nested && nested->Enabled()) continue;
    CollectRenderers(child, out);
  }
}

}  // namespace

std::vector<CanvasContents> GatherCanvasContents(const ScreenInfo& screen) {
  std::vector<CanvasContents> all;
  for (Canvas* canvas : Canvas::ActiveCanvases()) {
    CanvasContents& c = all.emplace_back();
    c.canvas = canvas;
    c.layout = LayoutCanvas(*canvas, screen);
    c.camera = canvas->PlacingCamera();
    CollectRenderers(canvas->Owner(), c.renderers);
  }
  return all;
}

}  // namespace engine
