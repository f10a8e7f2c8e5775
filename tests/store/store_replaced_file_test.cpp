// A save file taken away from under the running game (deleted, replaced by a folder, by a link to /dev/null,
// by another file): the next write notices that the file at the save's path is no longer the one it has
// open, says so once, keeps whatever is in the way, and writes the whole progress to a fresh save at the
// path, so the next start plays on from there.
#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "support/store_raw_sql.h"
#include "support/store_temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using engine::SqliteStore;
namespace fs = std::filesystem;

struct Replacement {
  const char* name;
  std::function<void(const fs::path& save)> stage;
  fs::file_type keptAside;  // what is kept of the thing found at the path (none when nothing was there)
};

void MoveSaveAway(const fs::path& save) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    std::error_code ec;
    fs::rename(save.string() + suffix, save.string() + ".gone" + suffix, ec);
  }
}

// Files and folders beside the save whose names start with "save.db.replaced-", journals left out.
std::vector<fs::path> KeptAside(const fs::path& folder) {
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("save.db.replaced-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos)
      kept.push_back(entry.path());
  }
  return kept;
}

TEST(ReplacedSaveTest, TheWholeProgressIsWrittenToAFreshSaveAtThePath) {
  const Replacement replacements[] = {
      {"deleted", [](const fs::path& save) { fs::remove(save); }, fs::file_type::none},
      {"moved away with its journal", MoveSaveAway, fs::file_type::none},
      {"replaced by a folder",
       [](const fs::path& save) {
         fs::remove(save);
         fs::create_directory(save);
       },
       fs::file_type::directory},
      {"replaced by a link to /dev/null",
       [](const fs::path& save) {
         MoveSaveAway(save);
         fs::create_symlink("/dev/null", save);
       },
       fs::file_type::symlink},
      {"replaced by another save",
       [](const fs::path& save) {
         const fs::path other = save.parent_path() / "other.db";
         { SqliteStore make(other); make.SetInt("Level", 3); }
         fs::rename(other, save);
       },
       fs::file_type::regular},
  };
  for (const Replacement& r : replacements) {
    SCOPED_TRACE(r.name);
    StoreTempDir dir;
    const fs::path save = dir / "save.db";
    { SqliteStore make(save); }
    RawSql(save, "INSERT INTO kv VALUES ('Odd', x'00ff')");  // a value only the file holds exactly
    engine::log::Clear();
    {
      SqliteStore store(save);
      ASSERT_TRUE(store.SetInt("Level", 137));
      ASSERT_TRUE(store.SetString("Gold", "900"));
      r.stage(save);
      EXPECT_TRUE(store.SetInt("Level", 138));
      EXPECT_TRUE(store.SetString("Gold", "950"));
      EXPECT_TRUE(store.IsPersistent());
      EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 1u) << "said once";
    }
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(save)));
    SqliteStore next(save);
    EXPECT_EQ(next.GetInt("Level", 1), 138);
    EXPECT_EQ(next.GetString("Gold", "0"), "950");
    EXPECT_EQ(RawRow(save, "Odd"), "blob:X'00FF'");
    EXPECT_TRUE(next.MovedAsidePath().empty());
    const auto kept = KeptAside(dir.Path());
    if (r.keptAside == fs::file_type::none) {
      EXPECT_TRUE(kept.empty());
    } else {
      ASSERT_EQ(kept.size(), 1u);
      EXPECT_EQ(fs::symlink_status(kept[0]).type(), r.keptAside);
    }
  }
}

}  // namespace
