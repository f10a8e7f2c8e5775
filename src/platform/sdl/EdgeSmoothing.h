#pragma once
// How a frame's edges are smoothed, and the choice between multisampling and a pass over the picture.
#include <cstdint>
#include <string_view>

namespace engine {

// What a window asks for when it wants smooth edges (more than one sample a pixel).
enum class EdgeSmoothing : uint8_t {
  Auto,         // multisampling, except on a software renderer: there the edge pass (4x costs it about twice a frame)
  Multisample,  // always multisampling, where the driver offers it
  EdgePass,     // always the pass over the drawn scene (before the UI, which stays crisp)
};

enum class SmoothingMethod : uint8_t { None, Multisample, EdgePass };

// A renderer that draws on the CPU (Mesa's llvmpipe, softpipe and "Software Rasterizer", SwiftShader), by
// its GL_RENDERER text (in the browser the unmasked name, see platform/web/BrowserRenderer.h).
bool IsSoftwareRenderer(std::string_view glRenderer);

// What a frame is drawn with: nothing for one sample a pixel, else as asked (Auto: by the renderer).
SmoothingMethod ChooseSmoothing(int multisamples, EdgeSmoothing wanted, std::string_view glRenderer);

}  // namespace engine
