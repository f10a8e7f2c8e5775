#pragma once
// What draws the page's WebGL. Browsers answer GL_RENDERER with a mask ("WebKit WebGL"); the real name
// is behind WEBGL_debug_renderer_info where the browser offers it. Where it does not, a short timing
// probe (a few full-screen passes of a small shader) tells a CPU renderer from a GPU: its answer then
// reads "software rasterizer (timing probe ...)". Browser only; needs the page's context current.
#include <string>

namespace engine {

std::string BrowserRendererText(const std::string& maskedRenderer);

}  // namespace engine
