#pragma once
// Draws the render server's frames with OpenGL 3.3 core / GLES 3.0: meshes instanced by (mesh, texture,
// shading), transparent things back to front, then the UI, with the 3D things of camera-space canvases
// drawn after their canvas's UI on a depth buffer of their own. Frames are drawn into an offscreen target
// of the frame's size (kept for screenshots and the depth texture) and copied to the window. Smooth edges
// come from multisampling (resolved on the way to the window) or, on software renderers, from a pass over
// the drawn scene that writes it, smoothed, to the window before the UI is drawn there.
#include "platform/render/RenderBackend.h"
#include "platform/sdl/EdgeSmoothing.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class SdlWindow;
class TextRasterizer;

class GlRenderBackend final : public RenderBackend {
 public:
  // The window's GL context must be current; the backend keeps the window (and so the context) alive.
  // Edges are smoothed when `multisamples` > 1: with that many samples a pixel (fewer when the driver
  // offers fewer) or by the edge pass, as `smoothing` says.
  explicit GlRenderBackend(std::shared_ptr<SdlWindow> window, int multisamples = 4,
                           EdgeSmoothing smoothing = EdgeSmoothing::Auto);
  ~GlRenderBackend() override;

  const char* Name() const override { return "gl"; }
  // Shaders built and the offscreen target usable. The shaders are asked for when the backend is made
  // and waited for here or at the first frame, whichever comes first.
  bool Ready() const;
  // How FinishShadersStep learns that the driver is done with a program without waiting for it.
  enum class ShaderCompletion : uint8_t {
    Unknown,         // it cannot: each step waits for (at least) the next program
    ProgramQueries,  // asks each program (KHR_parallel_shader_compile, which the caller enabled)
    Fence,           // a fence put after the programs' compiles is signalled once the driver got through them
  };
  void SetShaderCompletion(ShaderCompletion way);
  // Finishes shaders asked for, for about `budgetMs`, in steps: only those the driver is known to be done
  // with, else at least one (waiting for it). True when none is left: a frame drawn now would not wait
  // for the compiler.
  bool FinishShadersStep(double budgetMs);
  bool ShadersPending() const;
  void Draw(const render::DrawList& frame) override;
  bool MakesTextPictures() const override { return true; }
  bool TextMade(const render::UiDraw& label) override;
  void PrepareText(const render::UiDraw& label) override;

  // The browser may take the context away (a GPU reset, memory pressure) and give it back later. While
  // it is lost every GL call does nothing: ReleaseGpu then deletes and forgets every object (their names
  // mean nothing in the context given back) and frames draw nothing until RebuildGpu makes them again
  // (meshes and textures from their CPU copies on first use). RebuildGpu says whether the shaders built.
  void ReleaseGpu();
  bool RebuildGpu();
  bool GpuLost() const { return gpuLost_; }

  // Pixels of the last drawn frame, RGBA, rows bottom-up; false when nothing was drawn yet. Read before
  // the window is swapped: a smoothed frame may be only in the window's back buffer.
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  // Samples a pixel the frames are drawn with (0 before the first frame or without multisampling).
  int Samples() const;
  // How edges are smoothed (None where multisampling was asked for and the driver offers none).
  SmoothingMethod Smoothing() const;
  // GL name of the last frame's depth texture when a camera asked for one, else 0.
  uint32_t DepthTexture() const;
  // GL draw calls of the last frame.
  int DrawCalls() const;
  TextRasterizer& Text();
  SdlWindow& Window();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool gpuLost_ = false;
  ShaderCompletion completion_ = ShaderCompletion::Unknown;
};

}  // namespace engine
