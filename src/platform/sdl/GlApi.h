#pragma once
// The GL entry points, included before any other GL header. Desktops reach them through libepoxy (it
// finds the functions of whichever context is current); the web build calls the browser's WebGL 2
// through emscripten's OpenGL ES 3 headers.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace engine::gl {

// The current context's version as a number (33 for 3.3, 30 for ES 3.0), and whether it is desktop GL.
int ContextVersion();
bool IsDesktopContext();
// GL_VERSION's text. In the browser the page's answer when it has one (web/index.html asks when it makes
// the context): asking again waits for the GPU process, behind every paint of the page queued there.
std::string VersionText();

}  // namespace engine::gl
