// The offscreen picture a frame is drawn into (multisampled where the driver can), and its way to the window:
// resolved, blitted or smoothed by the edge pass.
#include "platform/sdl/GlRenderBackendImpl.h"

#include "platform/core/Log.h"
#include "platform/sdl/SdlWindow.h"

#include <algorithm>

namespace engine {
namespace {

// A multisampled frame resolves straight into a window of the same colour format without samples of
// its own; GLES (WebGL) refuses the blit otherwise, so the answer is read from the window, never
// found by provoking the error.
bool WindowTakesResolve() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint alpha = 0, red = 0, windowSamples = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
  glGetIntegerv(GL_SAMPLES, &windowSamples);
  return alpha == 8 && red == 8 && windowSamples == 0;
}

void ClampedTexture(GLenum filter) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

void GlRenderBackend::Impl::ReleaseTarget() {
  if (fbo) glDeleteFramebuffers(1, &fbo);
  if (colorTexture) glDeleteTextures(1, &colorTexture);
  if (depthTexture) glDeleteTextures(1, &depthTexture);
  if (overlayDepth) glDeleteRenderbuffers(1, &overlayDepth);
  fbo = colorTexture = depthTexture = overlayDepth = 0;
  ReleaseMultisampled();
  if (finalFbo) glDeleteFramebuffers(1, &finalFbo);
  if (finalColor) glDeleteRenderbuffers(1, &finalColor);
  finalFbo = finalColor = 0;
  finished = Finished::InTarget;
  overlayDepthAttached = false;
  targetWidth = targetHeight = 0;
  targetOk = false;
}

void GlRenderBackend::Impl::ReleaseMultisampled() {
  if (msFbo) glDeleteFramebuffers(1, &msFbo);
  for (GLuint* rb : {&msColor, &msDepth, &msOverlayDepth})
    if (*rb) glDeleteRenderbuffers(1, rb);
  msFbo = msColor = msDepth = msOverlayDepth = 0;
  samples = 0;
}

GLuint GlRenderBackend::Impl::MultisampledBuffer(GLenum format, int width, int height) {
  GLuint rb = 0;
  glGenRenderbuffers(1, &rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
  return rb;
}

// Smooth edges: the frame is drawn with several samples a pixel, where the driver offers them.
void GlRenderBackend::Impl::EnsureMultisampled(int width, int height) {
  if (samplesWanted <= 1) return;
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  samples = std::min(samplesWanted, int(most));
  if (samples > 1) {
    if (es) directResolve = WindowTakesResolve();
    glGenFramebuffers(1, &msFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo);
    msColor = MultisampledBuffer(GL_RGBA8, width, height);
    msDepth = MultisampledBuffer(GL_DEPTH_COMPONENT24, width, height);
    msOverlayDepth = MultisampledBuffer(GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return;
  }
  ReleaseMultisampled();
  if (!warnedNoMultisampling) {
    warnedNoMultisampling = true;
    LOG_WARN("render: the driver offers no {}x multisampling (at most {}); edges are drawn without smoothing",
             samplesWanted, most);
  }
}

// The offscreen picture: colour texture (the edge pass reads it) plus a depth texture (which cameras
// may ask to keep).
bool GlRenderBackend::Impl::EnsureTarget(int width, int height) {
  if (fbo && width == targetWidth && height == targetHeight) return targetOk;
  ReleaseTarget();
  targetWidth = width;
  targetHeight = height;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glGenTextures(1, &colorTexture);
  glBindTexture(GL_TEXTURE_2D, colorTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ClampedTexture(GL_LINEAR);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
  glGenTextures(1, &depthTexture);
  glBindTexture(GL_TEXTURE_2D, depthTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  ClampedTexture(GL_NEAREST);
  glGenRenderbuffers(1, &overlayDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, overlayDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
  targetOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (!targetOk) LOG_ERROR("render: the {}x{} offscreen target is not usable; nothing is drawn", width, height);
  else EnsureMultisampled(width, height);
  return targetOk;
}

// Multisampled frames are resolved into the single-sample target (with the depth a camera asked for).
void GlRenderBackend::Impl::Resolve(int width, int height) {
  if (!msFbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  const GLbitfield what = GL_COLOR_BUFFER_BIT | (depthRequested ? GL_DEPTH_BUFFER_BIT : 0);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, what, GL_NEAREST);
}

// A multisampled frame as big as the window is resolved straight into it; the single-sample target is
// brought up to date only when someone reads it (a screenshot, the depth texture). Where the driver
// refuses that blit (formats that differ on some phones), every frame is resolved into the target first.
void GlRenderBackend::Impl::Present(int width, int height) {
  const glm::ivec2 screen = window->DrawableSize();
  if (finished == Finished::InWindow) return;
  if (finished == Finished::InFinal) {
    BlitToWindow(finalFbo, width, height, screen);
    return;
  }
  if (msFbo && directResolve && screen.x == width && screen.y == height && !depthRequested) {
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() == GL_NO_ERROR) {
      targetStale = true;
      return;
    }
    directResolve = false;
  }
  Resolve(width, height);
  targetStale = false;
  BlitToWindow(fbo, width, height, screen);
}

void GlRenderBackend::Impl::BlitToWindow(GLuint from, int width, int height, glm::ivec2 screen) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width, height, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                    screen.x == width && screen.y == height ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A frame-sized picture for the smoothed scene and the UI when the window is of another size.
bool GlRenderBackend::Impl::EnsureFinal(int width, int height) {
  if (finalFbo) return true;
  glGenFramebuffers(1, &finalFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);
  glGenRenderbuffers(1, &finalColor);
  glBindRenderbuffer(GL_RENDERBUFFER, finalColor);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, finalColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, overlayDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
  LOG_ERROR("render: the {}x{} picture for the smoothed frame is not usable; edges are left as drawn", width, height);
  glDeleteFramebuffers(1, &finalFbo);
  glDeleteRenderbuffers(1, &finalColor);
  finalFbo = finalColor = 0;
  return false;
}

// The drawn scene, smoothed, into the window when it is of the frame's size (else into `finalFbo`),
// which then takes the UI. The window's own depth buffer serves canvas overlays there.
void GlRenderBackend::Impl::SmoothScene(int width, int height) {
  const glm::ivec2 screen = window->DrawableSize();
  if (screen.x == width && screen.y == height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    finished = Finished::InWindow;
  } else if (EnsureFinal(width, height)) {
    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);
    finished = Finished::InFinal;
  } else {
    return;
  }
  glViewport(0, 0, width, height);
  edgePass.Draw(colorTexture, width, height);
  uiOnSceneTarget = false;
}

}  // namespace engine
