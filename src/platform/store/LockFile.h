#pragma once
// An exclusive advisory lock (flock) on a small file of its own beside the save, held for as long as this
// object lives; the system drops it when the process ends, however it ends (kill -9 included). It never
// touches the save itself. On its own it can be defeated by deleting the file: RunLock pairs it with a
// lock name that no change to the files can remove.
#include <filesystem>
#include <string>

namespace engine {

class LockFile {
 public:
  enum class State {
    Held,          // this process holds the lock
    HeldElsewhere, // another running copy holds it
    NotPossible,   // the lock file cannot be made or opened (read-only folder, no descriptors left...)
  };

  // Tries once and never waits.
  explicit LockFile(std::filesystem::path lockPath);
  ~LockFile();
  LockFile(const LockFile&) = delete;
  LockFile& operator=(const LockFile&) = delete;

  State GetState() const { return state_; }
  // Why the lock is not held; empty when it is.
  const std::string& Why() const { return why_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
  State state_ = State::NotPossible;
  std::string why_;
};

}  // namespace engine
