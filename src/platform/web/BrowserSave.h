#pragma once
// The save in the browser. The page (web/pre.js) mounts a folder backed by IndexedDB where the store
// keeps its file, and reads it back from IndexedDB before the game starts. Nothing reaches IndexedDB
// by itself: after each committed write the page is asked to write the folder back, gathered into one
// write-back within a quarter of a second; the page also writes it back when it is hidden or closed.
namespace engine {
class SqliteStore;
}

namespace engine::web {

// Asks for a write-back of the save folder soon; many asks in a row make one write-back.
void RequestSaveSync();
// From now on, and once for what the store did on opening.
void SyncSaveAfterEachCommit(SqliteStore& store);

}  // namespace engine::web
