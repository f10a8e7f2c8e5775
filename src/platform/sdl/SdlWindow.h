#pragma once
// The game window: SDL2 with an OpenGL context (3.3 core on desktops through libepoxy, or ES 3.0; WebGL 2
// in the browser). Portrait 720x1280 by default, shrunk (aspect kept) to fit the display it opens on;
// resizable, high-DPI aware. Keeps the runtime's Screen() in pixels.
#include "platform/core/Input.h"
#include "platform/core/MathUtil.h"
#include "platform/sdl/EdgeSmoothing.h"

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

enum class GlProfile : uint8_t {
  Core33,  // desktop OpenGL 3.3 core or newer
  Es30,    // OpenGL ES 3.0 or newer (phones; also checks the shaders on a desktop)
};

struct WindowOptions {
  std::string title = "Merge Tower";
  int width = 720;    // window units (SDL's; pixels unless the screen is high-density)
  int height = 1280;  // a shown window too large for its display is shrunk to fit, aspect kept
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;
  bool hidden = false;  // tests and tools draw without showing anything
  bool fitToDisplay = true;  // shrink a shown window to fit its display; off in the browser, where the page sizes it
  int multisamples = 4;  // samples a pixel for smooth edges (fewer where the driver offers fewer; 1: none)
  EdgeSmoothing edgeSmoothing = EdgeSmoothing::Auto;  // how, when multisamples > 1
  GlProfile profile = GlProfile::Core33;
  // Whether opening the window waits for the shaders to build (and fails when they do not). Off, the
  // first frame waits instead and a shader that does not build is logged: the browser's GPU process
  // compiles them meanwhile, outside the game's first long task.
  bool waitForShaders = true;
  // Once the context is current: takes GL_RENDERER's text and returns the one to go by. The browser's
  // backend sets it (the page masks the renderer's name); unset, the text stays as the driver gave it.
  std::function<std::string(const std::string&)> examineRenderer;
};

class SdlWindow {
 public:
  // Null with a reason in `error` when there is no display or no suitable GL context.
  static std::shared_ptr<SdlWindow> Create(const WindowOptions& options, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  SDL_Window* Handle() const { return window_; }
  void MakeCurrent();
  void Swap();

  glm::ivec2 WindowSize() const;    // window units
  glm::ivec2 DrawableSize() const;  // pixels
  // Screen().width/height = drawable pixels, dpiScale = pixels per window unit.
  void UpdateScreen(ScreenInfo& screen) const;

  GlProfile Profile() const { return profile_; }
  // The driver's own GL version text.
  const std::string& GlVersionText() const { return glVersionText_; }
  const std::string& GlRendererText() const { return glRendererText_; }
  bool VsyncActive() const { return vsync_; }
  // Refresh rate of the display the window is on, Hz; 0 when unknown.
  int RefreshRate() const;

 private:
  SdlWindow() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  GlProfile profile_ = GlProfile::Core33;
  int glVersion_ = 0;
  std::string glVersionText_;
  std::string glRendererText_;
  bool vsync_ = false;
};

}  // namespace engine
