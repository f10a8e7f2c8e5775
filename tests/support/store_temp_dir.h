/*
 * Gives a test a folder of its own under the system's temporary directory and moves whole files in
 * and out of it as strings. The folder exists exactly as long as its StoreTempDir object, so that
 * object must outlive whatever still uses paths inside it.
 */
#pragma once
// A fresh folder per test for store files, removed again afterwards, and whole-file helpers.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class StoreTempDir {
 public:
  StoreTempDir() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart; the counter separates folders
    // within one process, as in store-test-812-0 and store-test-812-1.
    path_ = std::filesystem::temp_directory_path() /
            ("store-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so leftovers of a run that never reached its destructor are cleared
    // first.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~StoreTempDir() {
    // With an error_code a failed removal doesn't throw, which in a destructor would end the
    // program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  StoreTempDir(const StoreTempDir&) = delete;
  StoreTempDir& operator=(const StoreTempDir&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& path) {
  // A file that can't be opened reads as "", just like an empty one.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Save files in `dir` that were moved aside ("save.db.broken-..."), without their journals.
inline std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const auto name = entry.path().filename().string();
    if (name.rfind("save.db.broken-", 0) == 0 && name.find("-wal") == std::string::npos &&
        name.find("-shm") == std::string::npos) {
      found.push_back(entry.path());
    }
  }
  return found;
}
