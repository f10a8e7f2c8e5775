#include "platform/web/BrowserSave.h"

#include "platform/core/Log.h"
#include "platform/store/SqliteKvReader.h"
#include "platform/store/StoreBatch.h"

#include <emscripten/emscripten.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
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

std::string WholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies every readable value of the older save file in as one commit. The file is only read: whatever
// happens here, it stays in IndexedDB as it was.
void MoveInOlderSave(engine::BrowserStore& store) {
  const std::string path = engine::web::kOlderSaveFile;
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return;
  const auto read = engine::sqlite_kv::ReadKeyValueTable(WholeFile(path), WholeFile(path + "-wal"));
  if (!read.ok()) {
    LOG_WARN("the save of the older kind ({}) cannot be read ({}): starting from a new save, the file is kept",
             path, read.error);
    return;
  }
  int moved = 0, skipped = 0;
  {
    engine::StoreBatch batch(store);
    for (const auto& row : read.rows) {
      const auto* integer = std::get_if<std::int64_t>(&row.value);
      if (integer != nullptr && *integer >= std::numeric_limits<std::int32_t>::min() &&
          *integer <= std::numeric_limits<std::int32_t>::max()) {
        store.SetInt(row.key, static_cast<std::int32_t>(*integer)), ++moved;
      } else if (const auto* text = std::get_if<std::string>(&row.value)) {
        store.SetString(row.key, *text), ++moved;
      } else {
        ++skipped;  // the game could not read it either; the file keeps it
      }
    }
  }
  LOG_INFO("the save of the older kind ({}) was copied in: {} values{}", path, moved,
           skipped > 0 ? fmt::format(" ({} unreadable ones left in the file)", skipped) : "");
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
