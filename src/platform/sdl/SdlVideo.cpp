#include "platform/sdl/SdlVideo.h"

#include "platform/core/Runtime.h"
#include "platform/render/RenderServer.h"
#include "platform/sdl/GlRenderBackend.h"

namespace engine {

SdlVideo InstallSdlVideo(Runtime& runtime, const WindowOptions& options) {
  SdlVideo video;
  if (runtime.GetServer<RenderServer>()) {
    video.error = "this runtime already has a render server";
    return video;
  }
  auto window = SdlWindow::Create(options, video.error);
  if (!window) return video;
  auto backend = std::make_unique<GlRenderBackend>(window, options.multisamples, options.edgeSmoothing);
  if (options.waitForShaders && !backend->Ready()) {
    video.error = "the renderer's shaders do not build on \"" + window->GlVersionText() + "\"";
    return video;
  }
  window->UpdateScreen(runtime.Screen());
  video.backend = backend.get();
  video.server = &runtime.AddServer<RenderServer>(std::make_unique<RenderServer>(std::move(backend)));
  video.window = std::move(window);
  return video;
}

}  // namespace engine
