#pragma once
// Pointer input from SDL: the left mouse button and the first finger on a touch screen, both as one
// pointer in pixels with the origin at the bottom left (what engine::InputState expects).
// SDL's synthetic events (mouse-from-touch, touch-from-mouse) are dropped so a tap never counts twice.
//
// The source watches SDL's event queue (SDL_AddEventWatch), so it sees every event whoever polls the
// queue (the window loop); it only copies events there and translates them on the main thread in Poll.
#include "platform/input/PointerInput.h"

#include <memory>
#include <vector>

union SDL_Event;

namespace engine {

class Runtime;

// Sizes needed to turn SDL coordinates into pixels: the window in SDL's window units and its drawable
// area in pixels (they differ on high-density screens).
struct SdlViewport {
  int windowWidth = 0, windowHeight = 0;
  int pixelWidth = 0, pixelHeight = 0;
};

// Translates SDL events into pointer events; keeps which finger is the pointer. Pure, for tests.
class SdlPointerTranslator {
 public:
  // Appends 0 or 1 event to `out`; returns whether it did.
  bool Translate(const SDL_Event& event, const SdlViewport& viewport, std::vector<PointerEvent>& out);

 private:
  bool mouseHeld_ = false;
  bool fingerHeld_ = false;
  long long finger_ = 0;  // SDL_FingerID of the finger acting as the pointer
};

class SdlPointerSource final : public PointerSource {
 public:
  explicit SdlPointerSource(Runtime& runtime);
  ~SdlPointerSource() override;
  SdlPointerSource(const SdlPointerSource&) = delete;
  SdlPointerSource& operator=(const SdlPointerSource&) = delete;

  void Poll(std::vector<PointerEvent>& out) override;

 private:
  struct Queue;
  Runtime& runtime_;
  std::unique_ptr<Queue> queue_;
  std::vector<SDL_Event> drained_;  // the queue's events being translated
  SdlPointerTranslator translator_;
};

// InstallUiInput (platform/ui/UiInputInstall.h) plus an SdlPointerSource on its PointerInput.
PointerInput* InstallSdlInput(Runtime& runtime);

}  // namespace engine
