/*
 * Sets a save aside under a new, dated name by renaming it first and its journal companions after
 * it. One free name is chosen for the whole set before anything moves, so that the pieces stay
 * matched and SQLite can still find the journal by the save's name. The first rename that fails
 * ends the work with an empty path.
 */
#include "platform/store/SaveFiles.h"

#include "platform/core/Log.h"

#include <ctime>
#include <system_error>

namespace engine::save_files {
namespace {

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool AnyExists(const std::filesystem::path& base) {
  if (PathExists(base)) return true;
  for (const char* suffix : kCompanionSuffixes) {
    if (PathExists(WithSuffix(base, suffix))) return true;
  }
  return false;
}

}  // namespace

bool PathExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix) {
  return std::filesystem::path(path.string() + std::string(suffix));
}

std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view label) {
  const std::string stem = path.string() + "." + std::string(label) + "-" + Timestamp();
  std::filesystem::path target(stem);
  // A second move in the same second gets "-2", the next "-3". Companion names are checked as
  // well, because rename would replace a file already there.
  for (int n = 2; AnyExists(target); ++n) target = stem + "-" + std::to_string(n);

  std::error_code ec;
  // The save itself may be gone while its companions remain; those are still moved.
  if (PathExists(path)) {
    std::filesystem::rename(path, target, ec);
    if (ec) {
      LOG_ERROR("cannot move save store {} aside: {}", path.string(), ec.message());
      return {};
    }
  }
  // A journal left from the old file must not be replayed into a fresh one.
  for (const char* suffix : kCompanionSuffixes) {
    const auto companion = WithSuffix(path, suffix);
    if (!PathExists(companion)) continue;
    std::filesystem::rename(companion, WithSuffix(target, suffix), ec);
    if (ec) {
      LOG_ERROR("cannot move {} aside: {}", companion.string(), ec.message());
      return {};
    }
  }
  return target;
}

}  // namespace engine::save_files
