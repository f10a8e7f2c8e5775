#include "platform/sdl/EdgeSmoothing.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

bool IsSoftwareRenderer(std::string_view glRenderer) {
  std::string lower(glRenderer);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* name : {"llvmpipe", "softpipe", "swiftshader", "software"})
    if (lower.find(name) != std::string::npos) return true;
  return false;
}

SmoothingMethod ChooseSmoothing(int multisamples, EdgeSmoothing wanted, std::string_view glRenderer) {
  if (multisamples <= 1) return SmoothingMethod::None;
  switch (wanted) {
    case EdgeSmoothing::Multisample: return SmoothingMethod::Multisample;
    case EdgeSmoothing::EdgePass: return SmoothingMethod::EdgePass;
    case EdgeSmoothing::Auto: break;
  }
  return IsSoftwareRenderer(glRenderer) ? SmoothingMethod::EdgePass : SmoothingMethod::Multisample;
}

}  // namespace engine
