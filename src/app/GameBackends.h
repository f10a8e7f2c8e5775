#pragma once
// The backends the game executable runs on: the desktop set (DesktopBackends.cpp), or the browser's in
// the web build (WebBackends.cpp), and the save each of them keeps.
#include "platform/sdl/SdlVideo.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class KeyValueStore;
class Runtime;
}  // namespace engine

namespace app {

// The game's save on this platform: the SQLite file on the desktop, the page's storage in the browser.
struct GameSave {
  std::unique_ptr<engine::KeyValueStore> store;
  std::string where;                   // where it is kept, for the log
  std::filesystem::path folder;        // the game's own folder (screenshots; the desktop's log file)
  std::string refusal;                 // set when another running copy holds the save: the game says it and quits
  std::function<bool()> isPersistent;  // whether progress reaches lasting storage
};
// Opens the save (and, on the desktop, the log file beside it).
GameSave OpenGameSave();

// Returns the video set-up; when it has no window, `error` says why and nothing else was installed.
engine::SdlVideo InstallGameBackends(engine::Runtime& runtime);

}  // namespace app
