#pragma once
// The GL backend's state, shared by the files that draw a frame: GlRenderBackend.cpp (programs, GPU objects,
// the frame's order and the public calls), GlRenderTargets.cpp (offscreen targets, multisampling and the way
// to the window), GlMeshPass.cpp (a camera's pass of meshes) and GlUiBatch.cpp (the UI, batched by texture,
// and canvas overlays).
#include "platform/sdl/GlApi.h"

#include "platform/sdl/GlEdgePass.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlRenderBackend.h"
#include "platform/sdl/GlResourceCache.h"
#include "platform/sdl/TextRasterizer.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace engine {

struct GlRenderBackend::Impl {
  using ShaderCompletion = GlRenderBackend::ShaderCompletion;

  struct Instance {
    glm::mat4 model;
    glm::mat3 normal;
    glm::vec4 color;
  };

  struct UiBatch {
    GLuint texture = 0;
    GLint first = 0;
    GLsizei count = 0;
  };

  // What makes draws share one instanced call; the index only orders draws within a look.
  struct LookKey {
    const Mesh* mesh;
    const Texture* texture;
    Shading shading;
    bool doubleSided;
    bool mirrored;
    uint32_t index;
    auto Tie() const { return std::tie(mesh, texture, shading, doubleSided, mirrored, index); }
    bool operator<(const LookKey& o) const { return Tie() < o.Tie(); }
    bool SameLook(const LookKey& o) const {
      return mesh == o.mesh && texture == o.texture && shading == o.shading && doubleSided == o.doubleSided &&
             mirrored == o.mirrored;
    }
  };

  std::shared_ptr<SdlWindow> window;
  bool es = false;
  gl::ResourceCache cache;
  TextRasterizer text;

  struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection = -1, lit = -1, skyAmbient = -1, groundAmbient = -1, lightDirection = -1, lightColor = -1;
    GLint cameraPosition = -1, specular = -1, rim = -1, blobs = -1, blobStrength = -1, blobCount = -1;
  };
  MeshProgram plainMesh, shadowedMesh;  // without and with blob shadows
  const MeshProgram* mesh = &plainMesh;  // this pass's
  GLuint flatProgram = 0, backgroundProgram = 0;
  gl::EdgePass edgePass;
  struct PendingPrograms {
    gl::PendingProgram plainMesh, shadowedMesh, flat, background;
  } pending;
  bool programsPending = false;  // asked for, not yet all waited for
  int programsFinished = 0;      // FinishNextProgram's steps taken
  ShaderCompletion completion = ShaderCompletion::Unknown;
  GLsync programsFence = nullptr;  // put after the programs' compiles (ShaderCompletion::Fence)
  std::chrono::steady_clock::time_point programsAsked;
  GLint flatViewProjection = -1;
  GLint backgroundTop = -1, backgroundBottom = -1;

  // The picture as drawn: multisampled when the driver can (`samples` > 1), resolved into `fbo`.
  // `fbo` (colour texture plus a depth texture) is what screenshots and the depth texture read.
  // With the edge pass, `fbo` holds the scene alone: the pass copies it, smoothed, into the window (or,
  // when the window is of another size, into `finalFbo`) and the UI is drawn there.
  GLuint fbo = 0, colorTexture = 0, depthTexture = 0;
  GLuint overlayDepth = 0;  // canvas overlays draw on this, keeping the scene's depth intact
  GLuint msFbo = 0, msColor = 0, msDepth = 0, msOverlayDepth = 0;
  GLuint finalFbo = 0, finalColor = 0;
  SmoothingMethod method = SmoothingMethod::None;
  int samplesWanted = 4, samples = 0;
  int multisamplesAsked = 4;
  EdgeSmoothing smoothingAsked = EdgeSmoothing::Auto;
  bool warnedNoMultisampling = false;
  bool directResolve = true;  // the window takes the multisampled frame as it is
  bool targetStale = false;   // the single-sample target lags behind the window (see Present)
  enum class Finished : uint8_t { InTarget, InWindow, InFinal };
  Finished finished = Finished::InTarget;  // where the last frame's whole picture is
  bool uiOnSceneTarget = true;  // the UI goes where the scene went (not so after the edge pass)
  bool overlayDepthAttached = false;
  int targetWidth = 0, targetHeight = 0;
  bool targetOk = false;
  bool drawn = false;
  bool depthRequested = false;

  GLuint instanceBuffer = 0;
  GLuint flatVao = 0, flatBuffer = 0;
  GLuint emptyVao = 0;  // for draws that make their vertices in the shader
  int drawCalls = 0;
  uint64_t frames = 0;

  std::vector<Instance> instances;
  std::vector<LookKey> keys;
  std::vector<render::DynamicVertex> uiVertices;
  std::vector<UiBatch> uiBatches;

  // GlRenderBackend.cpp
  Impl(std::shared_ptr<SdlWindow> w, int multisamples, EdgeSmoothing smoothing);
  void FinishMeshProgram(MeshProgram& p, gl::PendingProgram& pending);
  void StartPrograms();
  bool FinishNextProgram(bool onlyCompleted);  // false when none was finished
  void PutProgramsFence();
  bool ProgramsFenceDone();  // the fence signalled (or none is there, or it took too long): deletes it
  void FinishPrograms();  // waits for what StartPrograms asked for (once), in the window's context
  void Init();
  ~Impl();
  void ReleaseGpu();
  void RebuildGpu();
  void Draw(const render::DrawList& frame);

  // GlRenderTargets.cpp
  void ReleaseTarget();
  void ReleaseMultisampled();
  GLuint MultisampledBuffer(GLenum format, int width, int height);
  void EnsureMultisampled(int width, int height);
  bool EnsureTarget(int width, int height);
  void Resolve(int width, int height);
  void Present(int width, int height);
  void BlitToWindow(GLuint from, int width, int height, glm::ivec2 screen);
  bool EnsureFinal(int width, int height);
  void SmoothScene(int width, int height);

  // The framebuffer the passes draw into.
  GLuint DrawTarget() const { return msFbo ? msFbo : fbo; }

  // GlMeshPass.cpp
  void BindInstances(std::size_t firstInstance);
  static Instance MakeInstance(const render::MeshDraw& d);
  void DrawMeshRun(const render::MeshDraw& look, std::size_t first, std::size_t count);
  void SetPassUniforms(const render::CameraPass& pass, const render::DrawList& frame);
  void DrawGradient(const glm::vec4& top, const glm::vec4& bottom);
  void DrawPass(const render::CameraPass& pass, const render::DrawList& frame, bool canvasOverlay = false);

  // GlUiBatch.cpp
  void AddUiQuad(const glm::vec2 corners[4], const glm::vec4& uvRect, const glm::vec4& color, GLuint texture);
  void AddText(const render::UiDraw& d);
  void DrawUi(const render::DrawList& frame, std::size_t begin, std::size_t end);
  void AttachDepth(bool overlay);
  void DrawUiAndCanvasOverlays(const render::DrawList& frame);

  // A byte offset into the bound buffer, as the attribute calls take it.
  static const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }
};

}  // namespace engine
