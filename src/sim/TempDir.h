#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it when destroyed.
#include <filesystem>

namespace sim {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace sim
