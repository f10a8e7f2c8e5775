#include "platform/sdl/GlApi.h"

#include "platform/sdl/GlRenderBackend.h"

#include "platform/core/Log.h"
#include "platform/sdl/GlEdgePass.h"
#include "platform/sdl/GlProgram.h"
#include "platform/sdl/GlResourceCache.h"
#include "platform/sdl/GlShaderSources.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/sdl/TextRasterizer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {

namespace {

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

bool Mirrored(const glm::mat4& m) { return glm::determinant(glm::mat3(m)) < 0; }

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

struct GlRenderBackend::Impl {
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

  Impl(std::shared_ptr<SdlWindow> w, int multisamples, EdgeSmoothing smoothing)
      : window(std::move(w)),
        es(window->Profile() == GlProfile::Es30),
        method(ChooseSmoothing(multisamples, smoothing, window->GlRendererText())),
        samplesWanted(method == SmoothingMethod::Multisample ? multisamples : 1),
        multisamplesAsked(multisamples),
        smoothingAsked(smoothing) {}

  void BuildMeshProgram(MeshProgram& p, const char* name, const char* fragment) {
    p.id = gl::BuildProgram(es, name, gl::shaders::kMeshVertex, fragment);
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

  void Init() {
    BuildMeshProgram(plainMesh, "mesh", gl::shaders::kMeshFragment);
    const std::string shadowed = std::string("#define BLOB_SHADOWS\n") + gl::shaders::kMeshFragment;
    BuildMeshProgram(shadowedMesh, "mesh with blob shadows", shadowed.c_str());
    flatProgram = gl::BuildProgram(es, "flat", gl::shaders::kFlatVertex, gl::shaders::kFlatFragment);
    backgroundProgram =
        gl::BuildProgram(es, "background", gl::shaders::kFullScreenVertex, gl::shaders::kBackgroundFragment);
    if (backgroundProgram) {
      backgroundTop = glGetUniformLocation(backgroundProgram, "uTop");
      backgroundBottom = glGetUniformLocation(backgroundProgram, "uBottom");
    }
    if (flatProgram) {
      glUseProgram(flatProgram);
      glUniform1i(glGetUniformLocation(flatProgram, "uTexture"), 0);
      flatViewProjection = glGetUniformLocation(flatProgram, "uViewProjection");
    }
    glUseProgram(0);
    if (method == SmoothingMethod::EdgePass) {
      if (edgePass.Build(es)) {
        if (smoothingAsked == EdgeSmoothing::Auto)
          LOG_INFO("render: {} draws on the CPU; edges are smoothed by a pass over the picture instead of "
                   "multisampling", window->GlRendererText());
      } else {
        method = SmoothingMethod::Multisample;  // the shader failed (logged): smooth edges the other way
        samplesWanted = multisamplesAsked;
      }
    }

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

  ~Impl() {
    window->MakeCurrent();
    ReleaseGpu();
  }

  // Every GL object this backend made, deleted and forgotten (Init and first use make them again).
  void ReleaseGpu() {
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
  void RebuildGpu() {
    method = ChooseSmoothing(multisamplesAsked, smoothingAsked, window->GlRendererText());
    samplesWanted = method == SmoothingMethod::Multisample ? multisamplesAsked : 1;
    cache.Rebuild();
    Init();
  }

  void ReleaseTarget() {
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

  void ReleaseMultisampled() {
    if (msFbo) glDeleteFramebuffers(1, &msFbo);
    for (GLuint* rb : {&msColor, &msDepth, &msOverlayDepth})
      if (*rb) glDeleteRenderbuffers(1, rb);
    msFbo = msColor = msDepth = msOverlayDepth = 0;
    samples = 0;
  }

  GLuint MultisampledBuffer(GLenum format, int width, int height) {
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    return rb;
  }

  // A multisampled frame resolves straight into a window of the same colour format without samples of
  // its own; GLES (WebGL) refuses the blit otherwise, so the answer is read from the window, never
  // found by provoking the error.
  static bool WindowTakesResolve() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint alpha = 0, red = 0, windowSamples = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK, GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
    glGetIntegerv(GL_SAMPLES, &windowSamples);
    return alpha == 8 && red == 8 && windowSamples == 0;
  }

  // Smooth edges: the frame is drawn with several samples a pixel, where the driver offers them.
  void EnsureMultisampled(int width, int height) {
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

  // The framebuffer the passes draw into.
  GLuint DrawTarget() const { return msFbo ? msFbo : fbo; }

  static void ClampedTexture(GLenum filter) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }

  // The offscreen picture: colour texture (the edge pass reads it) plus a depth texture (which cameras
  // may ask to keep).
  bool EnsureTarget(int width, int height) {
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

  void BindInstances(std::size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    constexpr GLsizei stride = sizeof(Instance);
    const std::size_t base = firstInstance * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(4 + c);
      glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, model) + c * 16));
      glVertexAttribDivisor(4 + c, 1);
    }
    for (GLuint c = 0; c < 3; ++c) {
      glEnableVertexAttribArray(8 + c);
      glVertexAttribPointer(8 + c, 3, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, normal) + c * 12));
      glVertexAttribDivisor(8 + c, 1);
    }
    glEnableVertexAttribArray(11);
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, Offset(base + offsetof(Instance, color)));
    glVertexAttribDivisor(11, 1);
  }

  static Instance MakeInstance(const render::MeshDraw& d) {
    return {d.model, glm::inverseTranspose(glm::mat3(d.model)), d.color};
  }

  // Draws `count` instances (already in the instance buffer from `first`) of one mesh with one look.
  void DrawMeshRun(const render::MeshDraw& look, std::size_t first, std::size_t count) {
    const gl::GpuMesh* gpu = cache.Mesh(look.mesh);
    if (!gpu) return;
    glUseProgram(mesh->id);
    glUniform1i(mesh->lit, look.shading == Shading::Lit ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache.Texture(look.texture));
    // Game triangles are clockwise seen from the front (on screen too); a mirroring matrix reverses that.
    // Set for every draw: double-sided lit meshes read gl_FrontFacing to turn their normals.
    glFrontFace(Mirrored(look.model) ? GL_CCW : GL_CW);
    if (look.doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glBindVertexArray(gpu->vao);
    BindInstances(first);
    glDrawElementsInstanced(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++drawCalls;
  }

  // Display colour to linear light, as the shaders do it (gamma 2).
  static glm::vec3 Linear(const glm::vec3& display) { return glm::max(display, glm::vec3(0)) * glm::max(display, glm::vec3(0)); }

  void SetPassUniforms(const render::CameraPass& pass, const render::DrawList& frame) {
    const render::Lighting& lighting = frame.lighting;
    const glm::mat4 viewProjection = pass.projection * pass.view;
    const std::size_t blobs = std::min(frame.blobShadows.size(), render::kMaxBlobShadows);
    mesh = blobs ? &shadowedMesh : &plainMesh;
    glUseProgram(mesh->id);
    glUniformMatrix4fv(mesh->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(mesh->skyAmbient, 1, glm::value_ptr(Linear(lighting.ambientSky)));
    glUniform3fv(mesh->groundAmbient, 1, glm::value_ptr(Linear(lighting.ambientGround)));
    glUniform3fv(mesh->lightDirection, 1, glm::value_ptr(lighting.lightDirection));
    // The light's colour is a display colour, its intensity a plain factor on top.
    const float intensity = std::max({lighting.lightColor.x, lighting.lightColor.y, lighting.lightColor.z});
    const glm::vec3 lightColor = lighting.hasLight && intensity > 0
                                     ? Linear(lighting.lightColor / intensity) * intensity
                                     : glm::vec3(0);
    glUniform3fv(mesh->lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(mesh->cameraPosition, 1, glm::value_ptr(pass.position));
    glUniform1f(mesh->specular, lighting.specular);
    glUniform1f(mesh->rim, lighting.rim);
    glm::vec4 spheres[render::kMaxBlobShadows];
    float strengths[render::kMaxBlobShadows];
    for (std::size_t i = 0; i < blobs; ++i) {
      spheres[i] = glm::vec4(frame.blobShadows[i].center, frame.blobShadows[i].radius);
      strengths[i] = frame.blobShadows[i].strength;
    }
    if (blobs) {
      glUniform4fv(mesh->blobs, GLsizei(blobs), glm::value_ptr(spheres[0]));
      glUniform1fv(mesh->blobStrength, GLsizei(blobs), strengths);
    }
    glUniform1i(mesh->blobCount, GLint(blobs));
    glUseProgram(flatProgram);
    glUniformMatrix4fv(flatViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  }

  // Behind what is drawn already: at the far plane, depth-tested, so covered pixels are never shaded.
  void DrawGradient(const glm::vec4& top, const glm::vec4& bottom) {
    if (!backgroundProgram) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(backgroundProgram);
    glUniform4fv(backgroundTop, 1, glm::value_ptr(top));
    glUniform4fv(backgroundBottom, 1, glm::value_ptr(bottom));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
  }

  // A canvas overlay never clears the colour under it nor counts as the camera's depth texture.
  void DrawPass(const render::CameraPass& pass, const render::DrawList& frame, bool canvasOverlay = false) {
    glDepthMask(GL_TRUE);
    // A gradient fills every pixel the opaque things leave (after them): no colour clear under it.
    const bool gradient = pass.clearColor && !canvasOverlay && pass.clearGradient && backgroundProgram;
    if (pass.clearColor && !canvasOverlay) {
      glClearColor(pass.clear.x, pass.clear.y, pass.clear.z, pass.clear.w);
      glClear(gradient ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (!canvasOverlay) depthRequested = depthRequested || pass.depthTexture;
    SetPassUniforms(pass, frame);

    // Opaque: grouped by look so each group is one instanced draw.
    const auto& opaque = pass.opaque;
    keys.resize(opaque.size());
    for (uint32_t i = 0; i < opaque.size(); ++i) {
      const auto& d = opaque[i];
      keys[i] = {d.mesh.get(), d.texture.get(), d.shading, d.doubleSided, Mirrored(d.model), i};
    }
    std::sort(keys.begin(), keys.end());
    instances.clear();
    instances.reserve(opaque.size() + pass.transparentMeshes.size());
    for (const auto& k : keys) instances.push_back(MakeInstance(opaque[k.index]));
    const std::size_t transparentBase = instances.size();
    for (const auto& d : pass.transparentMeshes) instances.push_back(MakeInstance(d));
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(Instance)), instances.data(), GL_STREAM_DRAW);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    for (std::size_t start = 0; start < keys.size();) {
      std::size_t end = start + 1;
      while (end < keys.size() && keys[end].SameLook(keys[start])) ++end;
      DrawMeshRun(opaque[keys[start].index], start, end - start);
      start = end;
    }
    if (gradient) DrawGradient(pass.clear, pass.clearBottom);

    // Transparent: back to front, no depth writes.
    if (!pass.vertices.empty()) {
      glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pass.vertices.size() * sizeof(render::DynamicVertex)),
                   pass.vertices.data(), GL_STREAM_DRAW);
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const auto& entry : pass.transparentOrder) {
      if (entry.kind == render::TransparentEntry::Kind::Mesh) {
        if (entry.index < pass.transparentMeshes.size())
          DrawMeshRun(pass.transparentMeshes[entry.index], transparentBase + entry.index, 1);
        continue;
      }
      if (entry.index >= pass.dynamic.size()) continue;
      const auto& d = pass.dynamic[entry.index];
      if (d.firstVertex + d.vertexCount > pass.vertices.size()) continue;
      glUseProgram(flatProgram);
      glDisable(GL_CULL_FACE);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, cache.Texture(d.texture));
      glBindVertexArray(flatVao);
      glDrawArrays(GL_TRIANGLES, GLint(d.firstVertex), GLsizei(d.vertexCount));
      ++drawCalls;
    }
    glDepthMask(GL_TRUE);
  }

  void AddUiQuad(const glm::vec2 corners[4], const glm::vec4& uvRect, const glm::vec4& color, GLuint texture) {
    const float u0 = uvRect.x, u1 = uvRect.x + uvRect.z;
    const float vTop = uvRect.y, vBottom = uvRect.y + uvRect.w;
    const glm::vec2 uvs[4] = {{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}};
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    if (uiBatches.empty() || uiBatches.back().texture != texture)
      uiBatches.push_back({texture, GLint(uiVertices.size()), 0});
    for (int i : kOrder) uiVertices.push_back({glm::vec3(corners[i], 0), uvs[i], color});
    uiBatches.back().count += 6;
  }

  // A label as up to three quads of its picture: shadow and outline (the rim layer), then the glyphs.
  // They are laid out upright in the draw's rect and turned into place by textToScreen.
  void AddText(const render::UiDraw& d) {
    const int wrapWidth = d.wrap ? std::max(1, int(std::lround(std::max(d.rect.z, 1.0f)))) : 0;
    const TextPicture picture = text.Rasterize(d.text, d.fontSize, wrapWidth, d.alignX, d.outlineWidth);
    if (!picture) return;
    const TextImage& image = *picture.image;
    const float s = picture.scale, pad = float(image.padding) * s;
    const float w = float(image.width) * s, h = float(image.height) * s;
    // Align the text block (the picture without its rim margin) inside the rect.
    float x = d.rect.x - pad, y = d.rect.y - pad;
    const float innerW = w - 2 * pad, innerH = h - 2 * pad;
    if (d.alignX == render::TextAlignX::Center) x += (d.rect.z - innerW) * 0.5f;
    if (d.alignX == render::TextAlignX::Right) x += d.rect.z - innerW;
    if (d.alignY == render::TextAlignY::Top) y += d.rect.w - innerH;
    if (d.alignY == render::TextAlignY::Middle) y += (d.rect.w - innerH) * 0.5f;
    const bool upright = d.textToScreen == glm::mat4(1);
    if (upright) {  // whole pixels keep the glyphs sharp
      x = std::round(x);
      y = std::round(y);
    }
    const GLuint texture = cache.Texture(image.texture);
    auto quad = [&](glm::vec2 offset, const glm::vec4& uv, const glm::vec4& color) {
      const glm::vec2 at(x + offset.x, y + offset.y);
      glm::vec2 corners[4] = {at, {at.x, at.y + h}, {at.x + w, at.y + h}, {at.x + w, at.y}};
      if (!upright)
        for (glm::vec2& c : corners) c = glm::vec2(d.textToScreen * glm::vec4(c, 0, 1));
      AddUiQuad(corners, uv, color, texture);
    };
    if (image.padding > 0) {
      if (d.shadowColor.w > 0) quad(d.shadowOffset, image.outlineUv, d.shadowColor);
      if (d.outlineColor.w > 0) quad({0, 0}, image.outlineUv, d.outlineColor);
    }
    quad({0, 0}, image.glyphUv, d.color);
  }

  // UI draws [begin, end) of the frame, in order, over everything drawn so far.
  void DrawUi(const render::DrawList& frame, std::size_t begin, std::size_t end) {
    uiVertices.clear();
    uiBatches.clear();
    for (std::size_t i = begin; i < end; ++i) {
      const auto& d = frame.ui[i];
      if (d.kind == render::UiDraw::Kind::Text) AddText(d);
      else AddUiQuad(d.corners, d.uvRect, d.color, cache.Texture(d.texture));
    }
    if (uiVertices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const glm::mat4 pixels = glm::ortho(0.0f, float(frame.width), 0.0f, float(frame.height), -1.0f, 1.0f);
    glUseProgram(flatProgram);
    glUniformMatrix4fv(flatViewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
    glBindVertexArray(flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, flatBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVertices.size() * sizeof(render::DynamicVertex)), uiVertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const auto& b : uiBatches) {
      glBindTexture(GL_TEXTURE_2D, b.texture);
      glDrawArrays(GL_TRIANGLES, b.first, b.count);
      ++drawCalls;
    }
  }

  void AttachDepth(bool overlay) {
    if (!uiOnSceneTarget || overlay == overlayDepthAttached) return;
    if (msFbo)
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, overlay ? msOverlayDepth : msDepth);
    else if (overlay)
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, overlayDepth);
    else
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    overlayDepthAttached = overlay;
  }

  // The UI canvas by canvas, each camera-space canvas's 3D things right after its own UI.
  void DrawUiAndCanvasOverlays(const render::DrawList& frame) {
    std::size_t drawnUi = 0;
    for (const auto& overlay : frame.canvasOverlays) {
      const std::size_t until = std::clamp<std::size_t>(overlay.afterUi, drawnUi, frame.ui.size());
      DrawUi(frame, drawnUi, until);
      drawnUi = until;
      AttachDepth(true);
      DrawPass(overlay.pass, frame, true);  // clears the overlay depth first
    }
    DrawUi(frame, drawnUi, frame.ui.size());
    AttachDepth(false);
  }

  // Multisampled frames are resolved into the single-sample target (with the depth a camera asked for).
  void Resolve(int width, int height) {
    if (!msFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    const GLbitfield what = GL_COLOR_BUFFER_BIT | (depthRequested ? GL_DEPTH_BUFFER_BIT : 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, what, GL_NEAREST);
  }

  // A multisampled frame as big as the window is resolved straight into it; the single-sample target is
  // brought up to date only when someone reads it (a screenshot, the depth texture). Where the driver
  // refuses that blit (formats that differ on some phones), every frame is resolved into the target first.
  void Present(int width, int height) {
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

  void BlitToWindow(GLuint from, int width, int height, glm::ivec2 screen) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                      screen.x == width && screen.y == height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // A frame-sized picture for the smoothed scene and the UI when the window is of another size.
  bool EnsureFinal(int width, int height) {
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
  void SmoothScene(int width, int height) {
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

  void Draw(const render::DrawList& frame) {
    drawCalls = 0;
    depthRequested = false;
    finished = Finished::InTarget;
    uiOnSceneTarget = true;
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
};

GlRenderBackend::GlRenderBackend(std::shared_ptr<SdlWindow> window, int multisamples, EdgeSmoothing smoothing)
    : impl_(std::make_unique<Impl>(std::move(window), multisamples, smoothing)) {
  impl_->window->MakeCurrent();
  impl_->Init();
}

GlRenderBackend::~GlRenderBackend() = default;

bool GlRenderBackend::Ready() const {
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
  return impl_->method == SmoothingMethod::Multisample && impl_->samples <= 1 && impl_->targetOk
             ? SmoothingMethod::None
             : impl_->method;
}
uint32_t GlRenderBackend::DepthTexture() const { return impl_->depthRequested ? impl_->depthTexture : 0; }
int GlRenderBackend::DrawCalls() const { return impl_->drawCalls; }
TextRasterizer& GlRenderBackend::Text() { return impl_->text; }
SdlWindow& GlRenderBackend::Window() { return *impl_->window; }

}  // namespace engine
