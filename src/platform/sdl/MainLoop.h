#pragma once
// The game's real-time loop: poll SDL events, step the runtime by the measured frame time (the render
// server draws inside the step), show the frame, and wait for the frame-rate target
// (Runtime::Time().targetFrameRate; -1 means vsync alone, or 60 per second without vsync). The wait
// sleeps (FrameSleepMilliseconds), and is left out when vsync already paces the frames. A frame the render
// server did not draw (a still frame, RenderServer::SetSkipsStillFrames) is not shown again and is paced by
// the sleep, at the target rate or 60 a second.
//
// Closing the window asks the runtime to quit; the loop returns after the frame in which a quit was
// requested. The caller then destroys the runtime, which disables and destroys every object, so
// components save what they save when disabled.
//
// In the browser (platform/web/BrowserMainLoop.cpp) the page's frame callback drives the frames instead:
// RunMainLoop never returns there, so what the frames use must live on the heap, and the screenshot key
// is left out.
#include <string>

namespace engine {

class Runtime;
class SdlWindow;

// True where RunMainLoop leaves its caller for good (the browser): what the frames use must then
// outlive the caller's stack.
#ifdef __EMSCRIPTEN__
inline constexpr bool kFramesOutliveMain = true;
#else
inline constexpr bool kFramesOutliveMain = false;
#endif

struct MainLoopOptions {
  std::string screenshotDirectory;  // F12 writes a PNG there; empty: no screenshot key
  long long maxFrames = -1;         // stop after this many frames (tools); -1: until quit
};

// Returns the number of frames run.
long long RunMainLoop(Runtime& runtime, SdlWindow& window, const MainLoopOptions& options = {});

}  // namespace engine
