#pragma once
// The headless backends: real physics, tweens and UI input, nothing drawn or played, recorders for the
// outside services. Tests and tools install these; the game installs its platform's.
namespace engine {

class HeadlessAudioServer;
class PointerInput;
class Runtime;
class UIEventSystem;

struct HeadlessUiInputAudio {
  PointerInput* pointer = nullptr;
  UIEventSystem* events = nullptr;
  HeadlessAudioServer* audio = nullptr;
};

// InstallUiInput (platform/ui/UiInputInstall.h) plus a HeadlessAudioServer registered as the
// AudioServer (unless one exists: then `audio` is null). Pointer events come only from
// PointerInput::Push (tests, bots).
HeadlessUiInputAudio InstallHeadlessUiInputAudio(Runtime& runtime);

// UI input and audio as above, physics, tweens, a render server with the headless backend, and the
// headless services (HeadlessServices.h), in the order they must run.
void InstallHeadlessBackends(Runtime& runtime);

}  // namespace engine
