/*
 * Collects candidate folders from the environment in order of preference and settles on the first
 * one that exists or can be created.
 */
#include "platform/store/StorePaths.h"

#include "platform/core/Log.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace engine {
namespace {

constexpr const char* kFolderName = "merge-tower";
constexpr const char* kFileName = "save.db";

// Only absolute settings count: a relative XDG or HOME value is ignored, as the XDG rules ask.
std::filesystem::path AbsoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  // Unset and empty are treated alike: both yield an empty path, which the caller leaves out of
  // its list.
  if (value == nullptr || *value == '\0') return {};
  std::filesystem::path path(value);
  return path.is_absolute() ? path : std::filesystem::path();
}

bool EnsureFolder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // This check decides, not the creation result, so an existing folder is accepted. It also
  // overwrites ec: a plain file in the way leaves no error and is logged as "not a directory".
  if (std::filesystem::is_directory(folder, ec)) return true;
  LOG_WARN("cannot use save folder {}: {}", folder.string(), ec ? ec.message() : "not a directory");
  return false;
}

}  // namespace

std::filesystem::path DefaultStorePath() {
  std::vector<std::filesystem::path> folders;
  if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) folders.push_back(xdg / kFolderName);
  if (auto home = AbsoluteFromEnv("HOME"); !home.empty()) {
    folders.push_back(home / ".local" / "share" / kFolderName);
  }
  // With neither variable usable the list is empty, and the relative file name below is returned.
  for (const auto& folder : folders) {
    if (EnsureFolder(folder)) return folder / kFileName;
  }
  LOG_WARN("no usable data folder; keeping the save store in the working directory");
  return std::filesystem::path(kFileName);
}

}  // namespace engine
