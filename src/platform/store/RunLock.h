#pragma once
// One running copy of the game per save, held for as long as this object lives.
//
// The lock is a name in the system's abstract socket namespace made from the save's full path: it exists
// only while the process that took it lives (the system drops it however the process ends, kill -9
// included), and since it is no file, deleting or replacing the lock file, the save or the whole data
// folder cannot free it for a second copy. The lock file beside the save (LockFile) is taken as well: it
// keeps the guarantee where there are no such names (the browser) and against a copy that cannot see this
// one's names (another network namespace).
//
// A game that was just told to quit keeps its save until it has saved and torn down, so a copy started in
// that moment waits a little for the lock before it reports another running copy.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class LockFile;

class RunLock {
 public:
  enum class State {
    Held,           // this process holds the lock
    HeldElsewhere,  // another running copy holds it
    NotPossible,    // neither the name nor the lock file could be taken (no descriptors left, ...)
  };

  // Waits up to `patience` for a lock held by another copy (one that is quitting, most likely).
  RunLock(const std::filesystem::path& save, std::chrono::milliseconds patience);
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

  State GetState() const { return state_; }
  // Why the lock is not held; empty when it is.
  const std::string& Why() const { return why_; }
  static std::filesystem::path LockFilePath(const std::filesystem::path& save);

 private:
  State TryOnce(const std::filesystem::path& save);
  void Release();

  std::string name_;  // the lock's name, without the leading zero byte of the abstract namespace
  int socket_ = -1;
  std::unique_ptr<LockFile> file_;
  State state_ = State::NotPossible;
  std::string why_;
};

}  // namespace engine
