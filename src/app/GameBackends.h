#pragma once
// The backends the game executable runs on: the desktop set (DesktopBackends.cpp), or the browser's in
// the web build (WebBackends.cpp). The store is the game's save: the browser copies it to lasting
// storage after each committed write.
#include "platform/sdl/SdlVideo.h"

namespace engine {
class Runtime;
class SqliteStore;
}  // namespace engine

namespace app {

// Returns the video set-up; when it has no window, `error` says why and nothing else was installed.
engine::SdlVideo InstallGameBackends(engine::Runtime& runtime, engine::SqliteStore& store);

}  // namespace app
