// The backend's programs and GPU objects, the order of a frame's passes, and the calls the game makes.
#include "platform/sdl/GlRenderBackendImpl.h"

#include "platform/core/Log.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlShaderSources.h"
#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace engine {

GlRenderBackend::Impl::Impl(std::shared_ptr<SdlWindow> w, int multisamples, EdgeSmoothing smoothing)
    : window(std::move(w)),
      es(window->Profile() == GlProfile::Es30),
      method(ChooseSmoothing(multisamples, smoothing, window->GlRendererText())),
      samplesWanted(method == SmoothingMethod::Multisample ? multisamples : 1),
      multisamplesAsked(multisamples),
      smoothingAsked(smoothing) {}

void GlRenderBackend::Impl::FinishMeshProgram(MeshProgram& p, gl::PendingProgram& pending) {
  p.id = gl::FinishProgram(pending);
  if (!p.id) return;
  glUseProgram(p.id);
  glUniform1i(glGetUniformLocation(p.id, "uTexture"), 0);
  const auto at = [&](const char* uniform) { return glGetUniformLocation(p.id, uniform); };
  p.viewProjection = at("uViewProjection");
  p.lit = at("uLit");
  p.skyAmbient = at("uSkyAmbient");
  p.groundAmbient = at("uGroundAmbient");
  p.lightDirection = at("uLightDirection");
  p.lightColor = at("uLightColor");
  p.cameraPosition = at("uCameraPosition");
  p.specular = at("uSpecular");
  p.rim = at("uRim");
  p.blobs = at("uBlobs");
  p.blobStrength = at("uBlobStrength");
  p.blobCount = at("uBlobCount");
}

// The programs are asked for here and waited for at the first use (FinishPrograms): the driver compiles
// them meanwhile (in the browser the GPU process does, while the game builds its first scene).
void GlRenderBackend::Impl::StartPrograms() {
  pending.plainMesh = gl::StartProgram(es, "mesh", gl::shaders::kMeshVertex, gl::shaders::kMeshFragment);
  const std::string shadowed = std::string("#define BLOB_SHADOWS\n") + gl::shaders::kMeshFragment;
  pending.shadowedMesh = gl::StartProgram(es, "mesh with blob shadows", gl::shaders::kMeshVertex, shadowed.c_str());
  pending.flat = gl::StartProgram(es, "flat", gl::shaders::kFlatVertex, gl::shaders::kFlatFragment);
  pending.background =
      gl::StartProgram(es, "background", gl::shaders::kFullScreenVertex, gl::shaders::kBackgroundFragment);
  if (method == SmoothingMethod::EdgePass) edgePass.Start(es);
  programsPending = true;
  programsFinished = 0;
  programsAsked = std::chrono::steady_clock::now();
  if (completion == ShaderCompletion::Fence) PutProgramsFence();
  // Handed to the driver now, not at the first question: the compiles go on while the caller does.
  glFlush();
}

void GlRenderBackend::Impl::PutProgramsFence() {
  for (const gl::PendingProgram* p : {&pending.plainMesh, &pending.shadowedMesh, &pending.flat, &pending.background})
    gl::MakeDriverLinkProgram(*p);
  edgePass.MakeDriverLink();
  if (programsFence) glDeleteSync(programsFence);
  programsFence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

bool GlRenderBackend::Impl::ProgramsFenceDone() {
  // A fence that never says (a driver's fault) holds the programs back no longer than this: then they
  // are waited for one at a time.
  constexpr auto kPatience = std::chrono::seconds(3);
  if (!programsFence) return true;
  GLint status = GL_UNSIGNALED;
  GLsizei length = 0;
  glGetSynciv(programsFence, GL_SYNC_STATUS, 1, &length, &status);
  if (status != GL_SIGNALED && std::chrono::steady_clock::now() - programsAsked < kPatience) return false;
  glDeleteSync(programsFence);
  programsFence = nullptr;
  return true;
}

// One program a step, in the order they were asked for (the driver compiles them in that order).
bool GlRenderBackend::Impl::FinishNextProgram(bool onlyCompleted) {
  if (!programsPending) return false;
  const auto completed = [&](const gl::PendingProgram& p) { return !onlyCompleted || gl::ProgramCompleted(p); };
  window->MakeCurrent();
  switch (programsFinished) {
    case 0:
      if (!completed(pending.plainMesh)) return false;
      FinishMeshProgram(plainMesh, pending.plainMesh);
      break;
    case 1:
      if (!completed(pending.shadowedMesh)) return false;
      FinishMeshProgram(shadowedMesh, pending.shadowedMesh);
      break;
    case 2:
      if (!completed(pending.flat)) return false;
      flatProgram = gl::FinishProgram(pending.flat);
      if (flatProgram) {
        glUseProgram(flatProgram);
        glUniform1i(glGetUniformLocation(flatProgram, "uTexture"), 0);
        flatViewProjection = glGetUniformLocation(flatProgram, "uViewProjection");
      }
      break;
    case 3:
      if (!completed(pending.background)) return false;
      backgroundProgram = gl::FinishProgram(pending.background);
      if (backgroundProgram) {
        backgroundTop = glGetUniformLocation(backgroundProgram, "uTop");
        backgroundBottom = glGetUniformLocation(backgroundProgram, "uBottom");
      }
      break;
    default:
      if (method == SmoothingMethod::EdgePass) {
        if (onlyCompleted && !edgePass.Completed()) return false;
        if (edgePass.Finish()) {
          if (smoothingAsked == EdgeSmoothing::Auto)
            LOG_INFO("render: {} draws on the CPU; edges are smoothed by a pass over the picture instead of "
                     "multisampling", window->GlRendererText());
        } else {
          method = SmoothingMethod::Multisample;  // the shader failed (logged): smooth edges the other way
          samplesWanted = multisamplesAsked;
        }
      }
      programsPending = false;
      if (programsFence) glDeleteSync(programsFence);
      programsFence = nullptr;
      break;
  }
  glUseProgram(0);
  ++programsFinished;
  return true;
}

void GlRenderBackend::Impl::FinishPrograms() {
  while (FinishNextProgram(false)) {
  }
}

void GlRenderBackend::Impl::Init() {
  StartPrograms();
  glGenBuffers(1, &instanceBuffer);
  glGenVertexArrays(1, &emptyVao);
  glGenVertexArrays(1, &flatVao);
  glGenBuffers(1, &flatBuffer);
  glBindVertexArray(flatVao);
  glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
  constexpr GLsizei stride = sizeof(render::DynamicVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(render::DynamicVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(render::DynamicVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(render::DynamicVertex, color)));
  glBindVertexArray(0);
}

GlRenderBackend::Impl::~Impl() {
  window->MakeCurrent();
  ReleaseGpu();
}

// Every GL object this backend made, deleted and forgotten (Init and first use make them again).
void GlRenderBackend::Impl::ReleaseGpu() {
  for (gl::PendingProgram* p : {&pending.plainMesh, &pending.shadowedMesh, &pending.flat, &pending.background})
    gl::DiscardProgram(*p);
  programsPending = false;
  if (programsFence) glDeleteSync(programsFence);
  programsFence = nullptr;
  for (MeshProgram* p : {&plainMesh, &shadowedMesh}) {
    if (p->id) glDeleteProgram(p->id);
    *p = {};
  }
  if (flatProgram) glDeleteProgram(flatProgram);
  if (backgroundProgram) glDeleteProgram(backgroundProgram);
  flatProgram = backgroundProgram = 0;
  for (GLuint* b : {&instanceBuffer, &flatBuffer})
    if (*b) glDeleteBuffers(1, b);
  for (GLuint* a : {&emptyVao, &flatVao})
    if (*a) glDeleteVertexArrays(1, a);
  instanceBuffer = flatBuffer = emptyVao = flatVao = 0;
  ReleaseTarget();
  edgePass.Release();
  cache.Release();
  drawn = false;
}

// After the context came back: the same choices as at the start, on new objects.
void GlRenderBackend::Impl::RebuildGpu() {
  method = ChooseSmoothing(multisamplesAsked, smoothingAsked, window->GlRendererText());
  samplesWanted = method == SmoothingMethod::Multisample ? multisamplesAsked : 1;
  cache.Rebuild();
  Init();
}

void GlRenderBackend::Impl::Draw(const render::DrawList& frame) {
  drawCalls = 0;
  depthRequested = false;
  finished = Finished::InTarget;
  uiOnSceneTarget = true;
  FinishPrograms();
  if (!plainMesh.id || !shadowedMesh.id || !flatProgram) return;
  window->MakeCurrent();
  const int width = std::clamp(frame.width, 1, 16384), height = std::clamp(frame.height, 1, 16384);
  if (!EnsureTarget(width, height)) return;
  glBindFramebuffer(GL_FRAMEBUFFER, DrawTarget());
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  // The first camera clearing to its own background makes this clear redundant (and every clear of a
  // multisampled target costs a software renderer several full-screen writes).
  if (frame.passes.empty() || !frame.passes.front().clearColor) {
    glClearColor(frame.background.x, frame.background.y, frame.background.z, frame.background.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const auto& pass : frame.passes) DrawPass(pass, frame);
  if (method == SmoothingMethod::EdgePass && edgePass) {
    SmoothScene(width, height);
    ++drawCalls;
  }
  DrawUiAndCanvasOverlays(frame);
  glBindVertexArray(0);
  Present(width, height);
  drawn = true;
  text.EndFrame();
  if (++frames % 60 == 0) cache.Purge();
}

GlRenderBackend::GlRenderBackend(std::shared_ptr<SdlWindow> window, int multisamples, EdgeSmoothing smoothing)
    : impl_(std::make_unique<Impl>(std::move(window), multisamples, smoothing)) {
  impl_->window->MakeCurrent();
  impl_->Init();
}

GlRenderBackend::~GlRenderBackend() = default;

bool GlRenderBackend::FinishShadersStep(double budgetMs) {
  if (gpuLost_) return false;
  const auto start = std::chrono::steady_clock::now();
  const auto spent = [&] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  };
  if (!impl_->programsPending) return true;
  impl_->window->MakeCurrent();
  if (impl_->completion == ShaderCompletion::Fence && !impl_->ProgramsFenceDone()) return false;
  // Without completion queries the next program is waited for, and more while the budget lasts (the ones
  // after it are often done by then; after a signalled fence all are).
  const bool onlyCompleted = impl_->completion == ShaderCompletion::ProgramQueries;
  bool first = true;
  while (impl_->programsPending && (first || spent() < budgetMs)) {
    if (!impl_->FinishNextProgram(onlyCompleted)) break;
    first = false;
  }
  return !impl_->programsPending;
}

bool GlRenderBackend::ShadersPending() const { return !gpuLost_ && impl_->programsPending; }

void GlRenderBackend::SetShaderCompletion(ShaderCompletion way) {
  impl_->completion = way;
  if (gpuLost_ || !impl_->programsPending) return;
  impl_->window->MakeCurrent();
  if (way == ShaderCompletion::Fence) {
    impl_->PutProgramsFence();
    glFlush();
  } else if (impl_->programsFence) {
    glDeleteSync(impl_->programsFence);
    impl_->programsFence = nullptr;
  }
}

bool GlRenderBackend::Ready() const {
  if (!gpuLost_) impl_->FinishPrograms();
  return impl_->plainMesh.id && impl_->shadowedMesh.id && impl_->flatProgram;
}

void GlRenderBackend::Draw(const render::DrawList& frame) {
  if (gpuLost_) {
    impl_->drawCalls = 0;  // nothing can be drawn until the objects are back
    return;
  }
  impl_->Draw(frame);
}

void GlRenderBackend::ReleaseGpu() {
  if (gpuLost_) return;
  gpuLost_ = true;
  impl_->window->MakeCurrent();
  impl_->ReleaseGpu();
}

bool GlRenderBackend::RebuildGpu() {
  if (!gpuLost_) return Ready();
  gpuLost_ = false;
  impl_->window->MakeCurrent();
  impl_->RebuildGpu();
  return Ready();
}

bool GlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (gpuLost_ || !impl_->drawn || !impl_->targetOk) return false;
  impl_->window->MakeCurrent();
  width = impl_->targetWidth;
  height = impl_->targetHeight;
  rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  GLuint from = impl_->fbo;
  if (impl_->finished == Impl::Finished::InWindow) from = 0;  // the back buffer, until the window is swapped
  if (impl_->finished == Impl::Finished::InFinal) from = impl_->finalFbo;
  if (impl_->finished == Impl::Finished::InTarget && impl_->targetStale) {
    impl_->Resolve(width, height);
    impl_->targetStale = false;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return glGetError() == GL_NO_ERROR;
}

int GlRenderBackend::Samples() const { return impl_->samples; }
SmoothingMethod GlRenderBackend::Smoothing() const {
  if (!gpuLost_) impl_->FinishPrograms();  // a pass that does not build falls back to multisampling
  return impl_->method == SmoothingMethod::Multisample && impl_->samples <= 1 && impl_->targetOk
             ? SmoothingMethod::None
             : impl_->method;
}
uint32_t GlRenderBackend::DepthTexture() const { return impl_->depthRequested ? impl_->depthTexture : 0; }
int GlRenderBackend::DrawCalls() const { return impl_->drawCalls; }
TextRasterizer& GlRenderBackend::Text() { return impl_->text; }
SdlWindow& GlRenderBackend::Window() { return *impl_->window; }

}  // namespace engine
