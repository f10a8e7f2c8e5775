#pragma once
// The save in the browser. The page (web/pre.js) holds the play lock of this site, reads the saved
// values from IndexedDB before the game starts and writes each commit to IndexedDB at once, as one
// transaction. A save of the older kind (the SQLite file the page used to copy whole to IndexedDB) is
// copied in once, when the new save is still empty; the old file itself is left as it was.
#include "platform/store/BrowserStore.h"

#include <memory>

namespace engine::web {

// The folder and file of the older kind of save, as the page mounts it when it may be needed.
inline constexpr const char* kOlderSaveFile = "/persist/merge-tower/save.db";

// The store on the page's saved values. Lives for the page, like the page's side it talks to.
std::unique_ptr<BrowserStore> OpenBrowserSave();

}  // namespace engine::web
