#include "platform/store/LockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {

LockFile::LockFile(std::filesystem::path lockPath) : path_(std::move(lockPath)) {
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) {
    // The first failure is the one that says why (a read-only or unwritable folder); the fallback below
    // only finds out whether a lock file is there already.
    const int createError = errno;
    if (createError == EACCES || createError == EROFS || createError == EPERM) {
      // A lock file left by another user can still be locked through a read-only descriptor.
      fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd_ < 0) {
      why_ = std::string("cannot create the lock file: ") + std::strerror(createError);
      return;
    }
  }
  int rc;
  do {
    rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    state_ = State::Held;
    return;
  }
  const int error = errno;
  state_ = error == EWOULDBLOCK ? State::HeldElsewhere : State::NotPossible;
  why_ = error == EWOULDBLOCK ? "held by another running copy" : std::strerror(error);
  ::close(fd_);
  fd_ = -1;
}

LockFile::~LockFile() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
