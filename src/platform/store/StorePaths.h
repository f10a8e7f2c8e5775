#pragma once
// Where the game keeps its save store on this machine.
#include <filesystem>

namespace engine {

// $XDG_DATA_HOME/merge-tower/save.db, else $HOME/.local/share/merge-tower/save.db, else save.db in the
// working directory. Creates the folder. Tools and tests pass their own path to SqliteStore instead.
std::filesystem::path DefaultStorePath();

}  // namespace engine
