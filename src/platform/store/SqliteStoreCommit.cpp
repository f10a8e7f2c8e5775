// The care every commit of the store takes on a phone's storage: a save file that is no longer at its
// path, and a disk that is full.
#include "platform/store/SqliteFile.h"
#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

namespace engine {

int SqliteStore::WritePendingWithCare(std::string& why) {
  if (!OpenFileIsAtPath() && !WriteFreshSave(why)) return SQLITE_CANTOPEN;
  int rc = WritePending(why);
  // Every commit folds the log into the file, so it is seldom more than one commit long; but a reader
  // may have kept it from starting over. Emptying it frees its space for the second try.
  if (rc != SQLITE_OK && db_->OutOfSpace(rc) && db_->FoldLogAndFreeIt() == SQLITE_OK) rc = WritePending(why);
  return rc;
}

}  // namespace engine
