#pragma once
// The save file and its journal companions ("-wal", "-shm", "-journal") on disk: whether something is at
// a path, and moving a save with its companions out of the way without destroying anything.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine::save_files {

// True when anything (a file, a folder, a link, even a dangling one) is at `path`.
bool PathExists(const std::filesystem::path& path);
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix);

// Renames whatever is at `path`, and each companion of it, to "<name>.<label>-<time>[-n]" plus the
// companion's suffix. Returns the new name, or empty when something could not be moved (logged; what
// could not be moved is left where it was, untouched).
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string_view label);

}  // namespace engine::save_files
