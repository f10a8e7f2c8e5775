/*
 * Takes a picture of the running scene by drawing it again through the render server, reading the
 * pixels back from OpenGL and encoding them as PNG. SaveScreenshot chains the two halves, and a
 * failure in either logs or returns false before the success message. Rows stay bottom first in
 * memory and are turned over only while writing.
 */
#include "platform/sdl/Screenshot.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/RenderServer.h"
#include "platform/sdl/GlRenderBackend.h"

#include <stb_image_write.h>


namespace engine {

uint32_t Image::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  // Four bytes per pixel: in an image 10 wide, (2, 1) starts at byte (1 * 10 + 2) * 4 = 48.
  const uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

bool CaptureFrame(Runtime& runtime, Image& out) {
  auto* server = runtime.GetServer<RenderServer>();
  // Stays null both without a render server and with another backend.
  auto* gl = server ? dynamic_cast<GlRenderBackend*>(&server->Backend()) : nullptr;
  if (!gl) {
    LOG_ERROR("screenshot: this runtime does not draw with OpenGL");
    return false;
  }
  server->DrawCurrentFrame();
  if (!gl->ReadPixels(out.rgba, out.width, out.height)) {
    LOG_ERROR("screenshot: the frame cannot be read back");
    return false;
  }
  // Alpha sits at bytes 3, 7, 11 and so on; blending may have left it below 255, which would make
  // the PNG see-through.
  for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool WritePng(const std::string& path, const Image& image) {
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() < std::size_t(image.width) * std::size_t(image.height) * 4)
    return false;
  stbi_flip_vertically_on_write(1);  // GL rows run bottom-up; PNG rows top-down
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    LOG_ERROR("screenshot: cannot write \"{}\"", path);
    return false;
  }
  return true;
}

bool SaveScreenshot(Runtime& runtime, const std::string& path) {
  Image image;
  if (!CaptureFrame(runtime, image) || !WritePng(path, image)) return false;
  LOG_INFO("screenshot saved to \"{}\"", path);
  return true;
}

}  // namespace engine
