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
  backend.SetShaderCompletion(mt_enable_parallel_compile() != 0 ? GlRenderBackend::ShaderCompletion::ProgramQueries
                                                                 : GlRenderBackend::ShaderCompletion::Fence);
}

bool ShadersReady() {
  constexpr double kStepMs = 4;  // well inside a frame, even on a slow phone
  if (!watched || !watched->ShadersPending()) return true;
  // The frame that takes the last of them draws nothing more: the first frame has a task of its own.
  watched->FinishShadersStep(kStepMs);
  return false;
}

}  // namespace engine
#endif
