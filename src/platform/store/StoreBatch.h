#pragma once
// Scoped atomic write: every store write made while a StoreBatch lives is committed as one.
//   { engine::StoreBatch batch(store); store.SetString("BallData", ...); store.SetString("Gold", ...); }
// A null store makes it a no-op, so callers holding an optional store need no branch.
#include "platform/store/KeyValueStore.h"

namespace engine {

class StoreBatch {
 public:
  explicit StoreBatch(KeyValueStore* store) : store_(store) {
    if (store_) store_->BeginBatch();
  }
  explicit StoreBatch(KeyValueStore& store) : StoreBatch(&store) {}
  ~StoreBatch() { Commit(); }
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

  // Ends the batch now; false when it did not reach lasting storage. Later calls do nothing.
  bool Commit() {
    if (!store_) return committed_;
    committed_ = store_->EndBatch();
    store_ = nullptr;
    return committed_;
  }

 private:
  KeyValueStore* store_;
  bool committed_ = true;
};

}  // namespace engine
