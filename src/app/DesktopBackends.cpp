#include "app/DesktopBackends.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"
#include "scenes/Backends.h"

namespace app {

engine::SdlVideo InstallDesktopBackends(engine::Runtime& runtime, const engine::WindowOptions& window) {
  engine::SdlVideo video = engine::InstallSdlVideo(runtime, window);
  if (!video) return video;
  engine::InstallSdlInput(runtime);
  engine::InstallSdlAudio(runtime);
  scenes::ConnectColliderMeshes();
  engine::InstallPhysics(runtime);
  engine::InstallTweens(runtime);
  engine::InstallDesktopServices(runtime, engine::DefaultReportLogPath());
  return video;
}

}  // namespace app
