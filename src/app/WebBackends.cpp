// The browser's backends: SDL on the page's canvas with WebGL 2 (the game holds still while the browser
// takes the context away, and draws on once it is back), SDL input (touch and mouse; the back gesture
// comes as the back key) and audio (the browser starts it at the first touch), local services with the
// page's vibration, and the save on the page's storage, each commit written to IndexedDB at once.
#include "app/GameBackends.h"

#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderServer.h"
#include "platform/sdl/BrowserBack.h"
#include "platform/sdl/BrowserContextLoss.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"
#include "platform/web/BrowserSave.h"
#include "platform/web/BrowserVibration.h"
#include "scenes/Backends.h"

#include <memory>

namespace app {

GameSave OpenGameSave() {
  GameSave save;
  std::unique_ptr<engine::BrowserStore> store = engine::web::OpenBrowserSave();
  const engine::BrowserStore* browser = store.get();
  save.isPersistent = [browser] { return browser->IsPersistent(); };
  save.where = "indexeddb:merge-tower";
  // Screenshots land in the page's memory; the page keeps the log on its console.
  save.folder = "/tmp";
  save.store = std::move(store);
  return save;
}

engine::SdlVideo InstallGameBackends(engine::Runtime& runtime) {
  engine::WindowOptions window;
  window.profile = engine::GlProfile::Es30;  // WebGL 2
  window.width = 360;  // window units until the page's style sizes the canvas to the screen
  window.height = 640;
  window.fitToDisplay = false;
  engine::SdlVideo video = engine::InstallSdlVideo(runtime, window);
  if (!video) return video;
  // A still table is not drawn again every animation frame: the canvas keeps showing the last one.
  video.server->SetSkipsStillFrames(true);
  engine::WatchContextLoss(*video.backend);
  engine::InstallSdlInput(runtime);
  engine::ForwardBrowserBackToGame();
  engine::InstallSdlAudio(runtime);
  scenes::ConnectColliderMeshes();
  engine::InstallPhysics(runtime);
  engine::InstallTweens(runtime);
  // Reports stay in the page's memory: the browser has no publisher to hand them to yet.
  engine::InstallLocalServices(runtime, "/tmp/reports.jsonl", std::make_unique<engine::BrowserVibration>());
  return video;
}

}  // namespace app
