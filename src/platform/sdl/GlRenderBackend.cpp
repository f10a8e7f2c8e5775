#include "platform/sdl/GlApi.h"

#include "platform/sdl/GlRenderBackend.h"

#include "platform/core/Log.h"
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

  GLuint meshProgram = 0, flatProgram = 0;
  GLint meshViewProjection = -1, meshLit = -1, meshAmbient = -1, meshLightDirection = -1, meshLightColor = -1;
  GLint flatViewProjection = -1;

  GLuint fbo = 0, colorBuffer = 0, depthTexture = 0;
  GLuint overlayDepth = 0;  // canvas overlays draw on this, keeping the scene's depth intact
  bool overlayDepthAttached = false;
  int targetWidth = 0, targetHeight = 0;
  bool targetOk = false;
  bool drawn = false;
  bool depthRequested = false;

  GLuint instanceBuffer = 0;
  GLuint flatVao = 0, flatBuffer = 0;
  int drawCalls = 0;
  uint64_t frames = 0;

  std::vector<Instance> instances;
  std::vector<LookKey> keys;
  std::vector<render::DynamicVertex> uiVertices;
  std::vector<UiBatch> uiBatches;

  explicit Impl(std::shared_ptr<SdlWindow> w) : window(std::move(w)), es(window->Profile() == GlProfile::Es30) {}

  void Init() {
    meshProgram = gl::BuildProgram(es, "mesh", gl::shaders::kMeshVertex, gl::shaders::kMeshFragment);
    flatProgram = gl::BuildProgram(es, "flat", gl::shaders::kFlatVertex, gl::shaders::kFlatFragment);
    if (meshProgram) {
      glUseProgram(meshProgram);
      glUniform1i(glGetUniformLocation(meshProgram, "uTexture"), 0);
      meshViewProjection = glGetUniformLocation(meshProgram, "uViewProjection");
      meshLit = glGetUniformLocation(meshProgram, "uLit");
      meshAmbient = glGetUniformLocation(meshProgram, "uAmbient");
      meshLightDirection = glGetUniformLocation(meshProgram, "uLightDirection");
      meshLightColor = glGetUniformLocation(meshProgram, "uLightColor");
    }
    if (flatProgram) {
      glUseProgram(flatProgram);
      glUniform1i(glGetUniformLocation(flatProgram, "uTexture"), 0);
      flatViewProjection = glGetUniformLocation(flatProgram, "uViewProjection");
    }
    glUseProgram(0);

    glGenBuffers(1, &instanceBuffer);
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
    if (meshProgram) glDeleteProgram(meshProgram);
    if (flatProgram) glDeleteProgram(flatProgram);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &flatBuffer);
    glDeleteVertexArrays(1, &flatVao);
    ReleaseTarget();
  }

  void ReleaseTarget() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthTexture) glDeleteTextures(1, &depthTexture);
    if (overlayDepth) glDeleteRenderbuffers(1, &overlayDepth);
    fbo = colorBuffer = depthTexture = overlayDepth = 0;
    overlayDepthAttached = false;
    targetWidth = targetHeight = 0;
    targetOk = false;
  }

  // The offscreen picture: colour renderbuffer plus a depth texture (which cameras may ask to keep).
  bool EnsureTarget(int width, int height) {
    if (fbo && width == targetWidth && height == targetHeight) return targetOk;
    ReleaseTarget();
    targetWidth = width;
    targetHeight = height;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colorBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glGenTextures(1, &depthTexture);
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &overlayDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, overlayDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
    targetOk = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!targetOk) LOG_ERROR("render: the {}x{} offscreen target is not usable; nothing is drawn", width, height);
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
    const gl::GpuMesh* mesh = cache.Mesh(look.mesh);
    if (!mesh) return;
    glUseProgram(meshProgram);
    glUniform1i(meshLit, look.shading == Shading::Lit ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, cache.Texture(look.texture));
    if (look.doubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      // Game triangles are clockwise seen from the front (on screen too); a mirroring matrix reverses that.
      glFrontFace(Mirrored(look.model) ? GL_CCW : GL_CW);
    }
    glBindVertexArray(mesh->vao);
    BindInstances(first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    ++drawCalls;
  }

  void SetPassUniforms(const render::CameraPass& pass, const render::Lighting& lighting) {
    const glm::mat4 viewProjection = pass.projection * pass.view;
    glUseProgram(meshProgram);
    glUniformMatrix4fv(meshViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(meshAmbient, 1, glm::value_ptr(lighting.ambient));
    glUniform3fv(meshLightDirection, 1, glm::value_ptr(lighting.lightDirection));
    const glm::vec3 lightColor = lighting.hasLight ? lighting.lightColor : glm::vec3(0);
    glUniform3fv(meshLightColor, 1, glm::value_ptr(lightColor));
    glUseProgram(flatProgram);
    glUniformMatrix4fv(flatViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  }

  // A canvas overlay never clears the colour under it nor counts as the camera's depth texture.
  void DrawPass(const render::CameraPass& pass, const render::Lighting& lighting, bool canvasOverlay = false) {
    glDepthMask(GL_TRUE);
    if (pass.clearColor && !canvasOverlay) {
      glClearColor(pass.clear.x, pass.clear.y, pass.clear.z, pass.clear.w);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (!canvasOverlay) depthRequested = depthRequested || pass.depthTexture;
    SetPassUniforms(pass, lighting);

    // Opaque: grouped by look so each group is one instanced draw.
    const auto& opaque = pass.opaque;
    keys.resize(opaque.size());
    for (uint32_t i = 0; i < opaque.size(); ++i) {
      const auto& d = opaque[i];
      keys[i] = {d.mesh.get(), d.texture.get(), d.shading, d.doubleSided, !d.doubleSided && Mirrored(d.model), i};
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

  void AddText(const render::UiDraw& d) {
    const int wrapWidth = d.wrap ? std::max(1, int(std::lround(std::max(d.rect.z, 1.0f)))) : 0;
    TexturePtr picture = text.Rasterize(d.text, d.fontSize, wrapWidth, d.alignX);
    if (!picture) return;
    const float w = float(picture->width), h = float(picture->height);
    float x = d.rect.x, y = d.rect.y;
    if (d.alignX == render::TextAlignX::Center) x += (d.rect.z - w) * 0.5f;
    if (d.alignX == render::TextAlignX::Right) x += d.rect.z - w;
    if (d.alignY == render::TextAlignY::Top) y += d.rect.w - h;
    if (d.alignY == render::TextAlignY::Middle) y += (d.rect.w - h) * 0.5f;
    x = std::round(x);  // whole pixels keep the glyphs sharp
    y = std::round(y);
    const glm::vec2 corners[4] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
    AddUiQuad(corners, {0, 0, 1, 1}, d.color, cache.Texture(picture));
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
    if (overlay == overlayDepthAttached) return;
    if (overlay) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, overlayDepth);
    else glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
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
      DrawPass(overlay.pass, frame.lighting, true);  // clears the overlay depth first
    }
    DrawUi(frame, drawnUi, frame.ui.size());
    AttachDepth(false);
  }

  void Present(int width, int height) {
    const glm::ivec2 screen = window->DrawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT,
                      screen.x == width && screen.y == height ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  void Draw(const render::DrawList& frame) {
    drawCalls = 0;
    depthRequested = false;
    if (!meshProgram || !flatProgram) return;
    window->MakeCurrent();
    const int width = std::clamp(frame.width, 1, 16384), height = std::clamp(frame.height, 1, 16384);
    if (!EnsureTarget(width, height)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(frame.background.x, frame.background.y, frame.background.z, frame.background.w);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const auto& pass : frame.passes) DrawPass(pass, frame.lighting);
    DrawUiAndCanvasOverlays(frame);
    glBindVertexArray(0);
    Present(width, height);
    drawn = true;
    text.EndFrame();
    if (++frames % 60 == 0) cache.Purge();
  }
};

GlRenderBackend::GlRenderBackend(std::shared_ptr<SdlWindow> window) : impl_(std::make_unique<Impl>(std::move(window))) {
  impl_->window->MakeCurrent();
  impl_->Init();
}

GlRenderBackend::~GlRenderBackend() = default;

bool GlRenderBackend::Ready() const { return impl_->meshProgram && impl_->flatProgram; }

void GlRenderBackend::Draw(const render::DrawList& frame) { impl_->Draw(frame); }

bool GlRenderBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (!impl_->drawn || !impl_->targetOk) return false;
  impl_->window->MakeCurrent();
  width = impl_->targetWidth;
  height = impl_->targetHeight;
  rgba.resize(std::size_t(width) * std::size_t(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  return glGetError() == GL_NO_ERROR;
}

uint32_t GlRenderBackend::DepthTexture() const { return impl_->depthRequested ? impl_->depthTexture : 0; }
int GlRenderBackend::DrawCalls() const { return impl_->drawCalls; }
TextRasterizer& GlRenderBackend::Text() { return impl_->text; }
SdlWindow& GlRenderBackend::Window() { return *impl_->window; }

}  // namespace engine
