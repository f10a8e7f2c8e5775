#pragma once
// What draws the page's WebGL. Browsers answer GL_RENDERER with a mask ("WebKit WebGL"); the real name
// is behind WEBGL_debug_renderer_info where the browser offers it. Where it does not, a short timing
// probe (a few full-screen passes of a small shader) tells a CPU renderer from a GPU: its answer then
// reads "software rasterizer (timing probe ...)". Browser only; needs the page's context current.
#include <string>

namespace engine {

std::string BrowserRendererText(const std::string& maskedRenderer);

// On a CPU renderer every pixel costs: a tall phone at its full pixel ratio (390x844 CSS pixels at 3 is
// three million) would draw a few frames a second. The canvas then draws at most about `pixels` (never
// below one pixel per CSS pixel; the browser scales the picture up), at this size and any later one.
// Returns the pixel ratio the canvas draws at now.
double LimitCanvasPixels(double pixels);

// The window's renderer check (WindowOptions::examineRenderer): the real name, and on a CPU renderer
// the canvas limited as above (said once in the log).
std::string ExamineBrowserRenderer(const std::string& maskedRenderer);

}  // namespace engine
