#pragma once
// Draws the render server's frames with OpenGL 3.3 core / GLES 3.0: meshes instanced by (mesh, texture,
// shading), transparent things back to front, then the UI, with the 3D things of camera-space canvases
// drawn after their canvas's UI on a depth buffer of their own. Frames are drawn into an offscreen target
// of the frame's size (kept for screenshots and the depth texture) and copied to the window; where the
// driver can, the frame is drawn multisampled and resolved into that target before the copy.
#include "platform/render/RenderBackend.h"

#include <memory>
#include <vector>

namespace engine {

class SdlWindow;
class TextRasterizer;

class GlRenderBackend final : public RenderBackend {
 public:
  // The window's GL context must be current; the backend keeps the window (and so the context) alive.
  // Frames are drawn with `multisamples` samples a pixel (fewer when the driver offers fewer; 1: none).
  explicit GlRenderBackend(std::shared_ptr<SdlWindow> window, int multisamples = 4);
  ~GlRenderBackend() override;

  const char* Name() const override { return "gl"; }
  // Shaders built and the offscreen target usable.
  bool Ready() const;
  void Draw(const render::DrawList& frame) override;

  // Pixels of the last drawn frame, RGBA, rows bottom-up; false when nothing was drawn yet.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  // Samples a pixel the frames are drawn with (0 before the first frame or without multisampling).
  int Samples() const;
  // GL name of the last frame's depth texture when a camera asked for one, else 0.
  uint32_t DepthTexture() const;
  // GL draw calls of the last frame.
  int DrawCalls() const;
  TextRasterizer& Text();
  SdlWindow& Window();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
