#include "platform/web/BrowserSave.h"

#include "platform/store/SqliteStore.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(void, mt_request_save_sync, (), {
  if (Module.mtRequestSaveSync) Module.mtRequestSaveSync();
});

}  // namespace

namespace engine::web {

void RequestSaveSync() { mt_request_save_sync(); }

void SyncSaveAfterEachCommit(SqliteStore& store) {
  store.SetCommitListener(RequestSaveSync);
  // What opening did (a fresh save made, an unusable one moved aside) goes to IndexedDB as well.
  RequestSaveSync();
}

}  // namespace engine::web
