#include "platform/web/BrowserSave.h"

#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/StoreBatch.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

EM_JS(int, mt_save_snapshot_size, (), {
  return Module.mtSave ? lengthBytesUTF8(Module.mtSave.snapshot()) + 1 : 0;
});
EM_JS(void, mt_save_snapshot_copy, (char* out, int size), {
  stringToUTF8(Module.mtSave.snapshot(), out, size);
});
EM_JS(int, mt_save_commit, (const char* changes), {
  return Module.mtSave && Module.mtSave.commit(UTF8ToString(changes)) ? 1 : 0;
});

// The page's side of the store (web/pre.js): lives for the page.
class PageStorage final : public engine::BrowserStorage {
 public:
  bool Commit(const std::string& changesJson) override { return mt_save_commit(changesJson.c_str()) != 0; }
};

std::string PageSnapshot() {
  const int size = mt_save_snapshot_size();
  if (size <= 0) return "{}";
  std::string text(static_cast<std::size_t>(size), '\0');
  mt_save_snapshot_copy(text.data(), size);
  text.resize(static_cast<std::size_t>(size) - 1);
  return text;
}

// Copies every readable value of the older save file in as one commit.
void MoveInOlderSave(engine::BrowserStore& store) {
  std::error_code error;
  if (!std::filesystem::exists(engine::web::kOlderSaveFile, error)) return;
  // Opening may tidy the file in the page's memory; the copy in IndexedDB is never written again.
  engine::SqliteStore older(engine::web::kOlderSaveFile);
  int moved = 0;
  {
    engine::StoreBatch batch(store);
    older.Values().ForEachValue(
        [&](std::string_view key, std::int32_t value) { store.SetInt(key, value), ++moved; },
        [&](std::string_view key, std::string_view value) { store.SetString(key, value), ++moved; });
  }
  LOG_INFO("the save of the older kind ({}) was copied in: {} values", engine::web::kOlderSaveFile, moved);
}

}  // namespace

namespace engine::web {

std::unique_ptr<BrowserStore> OpenBrowserSave() {
  static PageStorage storage;
  auto store = std::make_unique<BrowserStore>(storage);
  store->LoadSnapshot(PageSnapshot());
  if (store->Values().Size() == 0) MoveInOlderSave(*store);
  return store;
}

}  // namespace engine::web
