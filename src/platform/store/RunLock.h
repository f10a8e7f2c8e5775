#pragma once
// An exclusive lock held for as long as this object lives: one running copy of the game per save.
//
// It is an advisory lock (flock) on a small file of its own beside the save, so it never touches the
// save itself, and the system drops it when the process ends, however it ends (kill -9 included).
#include <filesystem>
#include <string>

namespace engine {

class RunLock {
 public:
  enum class State {
    Held,          // this process holds the lock
    HeldElsewhere, // another running copy holds it
    NotPossible,   // the lock file cannot be made or opened (read-only folder, no descriptors left...)
  };

  // Tries once and never waits.
  explicit RunLock(std::filesystem::path lockPath);
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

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
