#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserContextLoss.h"

#include "platform/core/Log.h"
#include "platform/sdl/GlRenderBackend.h"

#include <emscripten/html5.h>

namespace engine {
namespace {

GlRenderBackend* watched = nullptr;
bool lost = false;
int losses = 0;

// The objects are deleted while the context is lost, when every GL call is a harmless no-op: deleting
// them after the restore would be an error (they belong to the context that was lost).
EM_BOOL OnLost(int, const void*, void*) {
  lost = true;
  ++losses;
  LOG_WARN("render: the WebGL context was lost; the game holds still until the browser gives it back");
  if (watched) watched->ReleaseGpu();
  return EM_TRUE;  // the page's default would refuse to restore the context
}

EM_BOOL OnRestored(int, const void*, void*) {
  const bool ready = !watched || watched->RebuildGpu();
  lost = false;
  if (ready) LOG_INFO("render: the WebGL context is back (loss {}); shaders and buffers rebuilt", losses);
  else LOG_ERROR("render: the WebGL context is back but the shaders do not build; nothing can be drawn");
  return EM_TRUE;
}

}  // namespace

void WatchContextLoss(GlRenderBackend& backend) {
  watched = &backend;
  emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnLost);
  emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnRestored);
}

bool ContextLost() { return lost; }

}  // namespace engine
#endif
