#include "platform/sdl/GlApi.h"

#include <cstdio>

namespace engine::gl {

#ifdef __EMSCRIPTEN__
// WebGL 2 reports "OpenGL ES 3.0 (WebGL 2.0 ...)".
int ContextVersion() {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0, minor = 0;
  if (text == nullptr || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
}
bool IsDesktopContext() { return false; }
#else
int ContextVersion() { return epoxy_gl_version(); }
bool IsDesktopContext() { return epoxy_is_desktop_gl(); }
#endif

}  // namespace engine::gl
