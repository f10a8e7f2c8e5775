/*
 * Checks the order in which the default save path is chosen: a usable absolute XDG_DATA_HOME, then
 * .local/share under HOME, then a bare save.db in the working directory. Environment variables
 * belong to the whole process, so each test changes them through scoped objects that restore them.
 */
#include "platform/store/StorePaths.h"
#include "support/store_temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied, since the pointer from getenv may not survive the setenv below.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  // Empty when the variable was not set, so the destructor removes it again instead of leaving it
  // set to "".
  std::optional<std::string> old_;
};

TEST(StorePathsTest, UsesXdgDataHomeAndCreatesTheFolder) {
  StoreTempDir dir;
  ScopedEnv xdg("XDG_DATA_HOME", (dir / "data").c_str());
  EXPECT_EQ(engine::DefaultStorePath(), dir / "data" / "merge-tower" / "save.db");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "data" / "merge-tower"));
}

TEST(StorePathsTest, FallsBackToHomeWhenXdgIsMissingOrRelative) {
  StoreTempDir dir;
  ScopedEnv home("HOME", dir.Path().c_str());
  for (const char* xdg : {static_cast<const char*>(nullptr), "", "relative/dir"}) {
    ScopedEnv unset("XDG_DATA_HOME", xdg);
    EXPECT_EQ(engine::DefaultStorePath(), dir / ".local" / "share" / "merge-tower" / "save.db");
  }
}

TEST(StorePathsTest, FallsBackToTheWorkingDirectory) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  EXPECT_EQ(engine::DefaultStorePath(), std::filesystem::path("save.db"));
}

TEST(StorePathsTest, UnusableXdgFolderFallsBackToHome) {
  StoreTempDir dir;
  { std::ofstream(dir / "blocker") << "x"; }
  // XDG_DATA_HOME names a regular file here, so no folder can be made beneath it.
  ScopedEnv xdg("XDG_DATA_HOME", (dir / "blocker").c_str());
  ScopedEnv home("HOME", dir.Path().c_str());
  EXPECT_EQ(engine::DefaultStorePath(), dir / ".local" / "share" / "merge-tower" / "save.db");
}

}  // namespace
