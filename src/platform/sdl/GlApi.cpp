#include "platform/sdl/GlApi.h"

#include <cstdio>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

namespace engine::gl {
namespace {

std::string AskedVersionText() {
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return text ? text : "";
}

#ifdef __EMSCRIPTEN__
// WebGL's own version text, as the page was told it, or null. The GL text of a WebGL 2 context is
// "OpenGL ES 3.0 (" and WebGL's text ")" (as emscripten's glGetString makes it).
EM_JS(char*, mt_page_version_text, (), {
  var texts = Module.mtGlTexts;
  if (!texts || !texts.version) return 0;
  var text = 'OpenGL ES 3.0 (' + texts.version + ')';
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
std::string VersionText() {
  char* page = mt_page_version_text();
  if (!page) return AskedVersionText();
  std::string text = page;
  std::free(page);
  return text;
}
// WebGL 2 reports "OpenGL ES 3.0 (WebGL 2.0 ...)".
int ContextVersion() {
  const std::string text = VersionText();
  int major = 0, minor = 0;
  if (std::sscanf(text.c_str(), "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major * 10 + minor;
}
bool IsDesktopContext() { return false; }
#else
std::string VersionText() { return AskedVersionText(); }
int ContextVersion() { return epoxy_gl_version(); }
bool IsDesktopContext() { return epoxy_is_desktop_gl(); }
#endif

}  // namespace engine::gl
