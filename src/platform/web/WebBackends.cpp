#include "platform/web/WebBackends.h"

#include "platform/core/Runtime.h"
#include "platform/desktop/LocalServices.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderServer.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/tween/Tweens.h"
#include "platform/web/BrowserBack.h"
#include "platform/web/BrowserContextLoss.h"
#include "platform/web/BrowserRenderer.h"
#include "platform/web/BrowserShaderCompile.h"
#include "platform/web/BrowserStartSteps.h"
#include "platform/web/BrowserVibration.h"

#include <memory>

namespace engine::web {

SdlVideo InstallWebBackends(Runtime& runtime) {
  WindowOptions window;
  window.profile = GlProfile::Es30;  // WebGL 2
  window.width = 360;  // window units until the page's style sizes the canvas to the screen
  window.height = 640;
  window.fitToDisplay = false;
  window.examineRenderer = ExamineBrowserRenderer;
  window.waitForShaders = false;
  SdlVideo video = InstallSdlVideo(runtime, window);
  if (!video) return video;
  // A still table is not drawn again every animation frame: the canvas keeps showing the last one.
  video.server->SetSkipsStillFrames(true);
  WatchContextLoss(*video.backend);
  WatchShaderCompile(*video.backend);
  // The rest in the frames before the first, in this order, while the shaders compile.
  Runtime* rt = &runtime;
  RunBeforeFirstFrame([rt] {
    InstallSdlInput(*rt);
    ForwardBrowserBackToGame();
    InstallSdlAudio(*rt);
  });
  RunBeforeFirstFrame([rt] { InstallPhysics(*rt); });
  RunBeforeFirstFrame([rt] {
    InstallTweens(*rt);
    // Reports stay in the page's memory: the browser has no publisher to hand them to yet.
    InstallLocalServices(*rt, "/tmp/reports.jsonl", std::make_unique<BrowserVibration>());
  });
  return video;
}

}  // namespace engine::web
