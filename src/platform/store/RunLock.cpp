#include "platform/store/RunLock.h"

#include "platform/store/LockFile.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>

namespace engine {
namespace {

constexpr auto kRetryPause = std::chrono::milliseconds(10);

// The save's full path with every link resolved: the same save reached another way has the same name.
std::string FullPath(const std::filesystem::path& save) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(save, ec);
  if (ec) absolute = save;
  auto canonical = std::filesystem::weakly_canonical(absolute, ec);
  return (ec ? absolute : canonical).string();
}

// FNV-1a: a path can be longer than a socket name may be, and the name must be the same in every copy.
std::uint64_t Fnv1a(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return hash;
}

std::string LockName(const std::filesystem::path& save) {
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a(FullPath(save))));
  return std::string("merge-tower/save/") + hex;
}

}  // namespace

std::filesystem::path RunLock::LockFilePath(const std::filesystem::path& save) {
  return std::filesystem::path(save.string() + ".lock");
}

RunLock::RunLock(const std::filesystem::path& save, std::chrono::milliseconds patience) : name_(LockName(save)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while ((state_ = TryOnce(save)) == State::HeldElsewhere && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(kRetryPause);
  }
  if (state_ == State::HeldElsewhere) why_ = "held by another running copy";
}

RunLock::~RunLock() { Release(); }

void RunLock::Release() {
  if (socket_ >= 0) ::close(socket_);
  socket_ = -1;
  file_.reset();
}

RunLock::State RunLock::TryOnce(const std::filesystem::path& save) {
  Release();
  why_.clear();
  std::string nameWhy;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
  socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (socket_ < 0) {
    nameWhy = std::string("no lock name: ") + std::strerror(errno);
  } else {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, name_.data(), name_.size());  // sun_path[0] = 0: the abstract namespace
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name_.size());
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
      const int error = errno;
      ::close(socket_);
      socket_ = -1;
      if (error == EADDRINUSE) return State::HeldElsewhere;
      nameWhy = std::string("no lock name: ") + std::strerror(error);
    }
  }
#else
  nameWhy = "no lock names on this system";
#endif
  file_ = std::make_unique<LockFile>(LockFilePath(save));
  if (file_->GetState() == LockFile::State::HeldElsewhere) {
    Release();
    return State::HeldElsewhere;
  }
  if (socket_ >= 0 || file_->GetState() == LockFile::State::Held) return State::Held;
  why_ = nameWhy + "; " + file_->Why();
  Release();
  return State::NotPossible;
}

}  // namespace engine
