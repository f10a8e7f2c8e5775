#pragma once
// Puts the pointer and UI event servers into a runtime, in the order they must run. The backends build
// on it with their own audio: platform/headless/HeadlessBackends.h, platform/sdl/SdlInput.h.
namespace engine {

class PointerInput;
class Runtime;
class UIEventSystem;

struct UiInputServers {
  PointerInput* pointer = nullptr;
  UIEventSystem* events = nullptr;
};

// PointerInput then UIEventSystem; an existing PointerInput / UIEventSystem is reused.
UiInputServers InstallUiInput(Runtime& runtime);

}  // namespace engine
