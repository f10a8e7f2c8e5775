#pragma once
// Screenshots: draws the current scene once more and writes it as a PNG. Works in a visible window,
// a hidden one, under Xvfb or SDL's offscreen driver.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Runtime;

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // bottom row first, as GL reads them

  // Pixel at (x, y) with y counted from the bottom (as screen points are); black outside.
  uint32_t PixelAt(int x, int y) const;
};

// Draws the runtime's current scene with its GL backend and returns the picture (opaque). False with a
// logged error when the runtime has no render server drawing with GL.
bool CaptureFrame(Runtime& runtime, Image& out);
// CaptureFrame and write it as PNG.
bool SaveScreenshot(Runtime& runtime, const std::string& path);
bool WritePng(const std::string& path, const Image& image);

}  // namespace engine
