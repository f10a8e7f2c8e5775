#pragma once
// Puts the pointer, UI event and audio servers into a runtime, in the order they must run.
// Headless: pointer events come only from PointerInput::Push (tests, bots); audio is HeadlessAudioServer.
// The SDL backends have their own install functions (platform/sdl/SdlInput.h, SdlAudio.h).
namespace engine {

class AudioServer;
class HeadlessAudioServer;
class PointerInput;
class Runtime;
class UIEventSystem;

struct UiInputServers {
  PointerInput* pointer = nullptr;
  UIEventSystem* events = nullptr;
};

// PointerInput then UIEventSystem; an existing PointerInput / UIEventSystem is reused.
UiInputServers InstallUiInput(Runtime& runtime);

struct HeadlessUiInputAudio {
  PointerInput* pointer = nullptr;
  UIEventSystem* events = nullptr;
  HeadlessAudioServer* audio = nullptr;
};

// InstallUiInput plus a HeadlessAudioServer registered as the AudioServer (unless one exists: then
// `audio` is null).
HeadlessUiInputAudio InstallHeadlessUiInputAudio(Runtime& runtime);

}  // namespace engine
