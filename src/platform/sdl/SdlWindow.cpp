#include "platform/sdl/GlApi.h"

#include "platform/sdl/SdlWindow.h"

#include "platform/core/Log.h"
#include "platform/sdl/WindowFit.h"

#include <SDL.h>

namespace engine {

namespace {

const char* Text(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

}  // namespace

std::shared_ptr<SdlWindow> SdlWindow::Create(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display available: ") + SDL_GetError();
    return nullptr;
  }
  const bool es = options.profile == GlProfile::Es30;
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

  std::shared_ptr<SdlWindow> w(new SdlWindow());
  w->profile_ = options.profile;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, options.width), std::max(1, options.height), flags);
  if (!w->window_) {
    error = std::string("no display available: cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // A hidden window (tests, tools) keeps its exact size; a shown one must fit the display it opened on
  // (unless the page it is drawn on gives it its size).
  SDL_Rect usable{};
  const int display = SDL_GetWindowDisplayIndex(w->window_);
  if (!options.hidden && options.fitToDisplay && display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0) {
    const glm::ivec2 wanted(std::max(1, options.width), std::max(1, options.height));
    const glm::ivec2 fitted = FitWindowToDisplay(wanted, {usable.w, usable.h});
    if (fitted != wanted) {
      SDL_SetWindowSize(w->window_, fitted.x, fitted.y);
      SDL_SetWindowPosition(w->window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
      LOG_INFO("window {}x{} does not fit the display's {}x{}: opened at {}x{}", wanted.x, wanted.y, usable.w,
               usable.h, fitted.x, fitted.y);
    }
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL ") + (es ? "ES 3.0" : "3.3 core") + " context: " + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);

  w->glVersion_ = gl::ContextVersion();
  w->glVersionText_ = gl::VersionText();
  w->glRendererText_ = Text(GL_RENDERER);
  if (options.examineRenderer) w->glRendererText_ = options.examineRenderer(w->glRendererText_);
  const bool desktop = gl::IsDesktopContext();
  const int needed = es ? 30 : 33;
  if (desktop == es || w->glVersion_ < needed) {
    error = "OpenGL " + std::string(es ? "ES 3.0" : "3.3") + " or newer needed, got \"" + w->glVersionText_ + "\"";
    return nullptr;
  }
  // Adaptive vsync where the driver has it, else plain vsync.
  if (options.vsync) w->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
  else SDL_GL_SetSwapInterval(0);
  LOG_INFO("window {}x{} pixels, {} ({}), vsync {}", w->DrawableSize().x, w->DrawableSize().y, w->glVersionText_,
           w->glRendererText_, w->vsync_ ? "on" : "off");
  return w;
}

SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int SdlWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  return SDL_GetWindowDisplayMode(window_, &mode) == 0 ? std::max(0, mode.refresh_rate) : 0;
}

void SdlWindow::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void SdlWindow::Swap() { SDL_GL_SwapWindow(window_); }

glm::ivec2 SdlWindow::WindowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 SdlWindow::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void SdlWindow::UpdateScreen(ScreenInfo& screen) const {
  const glm::ivec2 pixels = DrawableSize();
  const glm::ivec2 units = WindowSize();
  if (pixels.x <= 0 || pixels.y <= 0) return;  // minimised: keep the last size
  screen.width = pixels.x;
  screen.height = pixels.y;
  screen.dpiScale = units.x > 0 ? float(pixels.x) / float(units.x) : 1.0f;
}

}  // namespace engine
