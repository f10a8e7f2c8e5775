#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserShaderCompile.h"

#include "platform/sdl/GlRenderBackend.h"

#include <emscripten/emscripten.h>

namespace engine {
namespace {

GlRenderBackend* watched = nullptr;

EM_JS(int, mt_enable_parallel_compile, (), {
  try {
    return GLctx && GLctx.getExtension('KHR_parallel_shader_compile') ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

}  // namespace

void WatchShaderCompile(GlRenderBackend& backend) {
  watched = &backend;
  backend.SetCompletionQueries(mt_enable_parallel_compile() != 0);
}

bool ShadersReady() {
  constexpr double kStepMs = 4;  // well inside a frame, even on a slow phone
  return !watched || watched->FinishShadersStep(kStepMs);
}

}  // namespace engine
#endif
