// The game in the browser: the browser's backends (platform/web/WebBackends.h), and the save on the
// page's storage, each commit written to IndexedDB at once.
#include "app/GameBackends.h"

#include "platform/core/Runtime.h"
#include "platform/physics/Physics.h"
#include "platform/render/RenderServer.h"
#include "platform/web/BrowserBack.h"
#include "platform/web/BrowserContextLoss.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"
#include "platform/web/BrowserSave.h"
#include "platform/web/WebBackends.h"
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
  engine::SdlVideo video = engine::web::InstallWebBackends(runtime);
  if (video) scenes::ConnectColliderMeshes();
  return video;
}

}  // namespace app
