/*
 * Connects the game to the desktop: installs the engine's desktop backends, then the game's layers
 * and collider meshes, and opens the SQLite save with a log file beside it. When another copy
 * holds the save, OpenGameSave still returns a filled GameSave with refusal set, so a caller must
 * look at refusal before it uses the store.
 */
#include "app/DesktopBackends.h"

#include "app/GameBackends.h"
#include "platform/core/Log.h"
#include "platform/desktop/DesktopBackends.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StorePaths.h"
#include "scenes/Backends.h"
#include "scenes/GameLayers.h"

namespace app {

engine::SdlVideo InstallDesktopBackends(engine::Runtime& runtime, const engine::WindowOptions& window) {
  engine::SdlVideo video = engine::InstallDesktopBackends(runtime, window);
  if (!video) return video;
  scenes::RegisterGameLayers();
  scenes::ConnectColliderMeshes();
  return video;
}

GameSave OpenGameSave() {
  GameSave save;
  const auto path = engine::DefaultStorePath();
  engine::log::AddFileSink((path.parent_path() / "game.log").string());  // before opening: it may have words
  auto store = std::make_unique<engine::SqliteStore>(path);
  if (store->GetAccess() == engine::SqliteStore::Access::LockedByAnotherCopy) {
    // Two copies on one save would overwrite each other's progress: the one that came second stops.
    save.refusal = "the game is already running on the save " + path.string() + " (lock " +
                   store->LockPath().string() + "); close that copy first";
  }
  // The pointer is to the heap object, which stays where it is when the unique_ptr moves into
  // save.store, so isPersistent works for as long as that store lives.
  const engine::SqliteStore* sqlite = store.get();
  save.isPersistent = [sqlite] { return sqlite->IsPersistent(); };
  save.where = path.string();
  save.folder = path.parent_path();
  save.store = std::move(store);
  return save;
}

engine::SdlVideo InstallGameBackends(engine::Runtime& runtime) { return app::InstallDesktopBackends(runtime); }

}  // namespace app
