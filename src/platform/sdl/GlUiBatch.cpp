// The UI: quads and labels batched by texture in draw order, over the frame, with camera-space canvases'
// 3D things drawn after their own UI.
#include "platform/sdl/GlRenderBackendImpl.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

void GlRenderBackend::Impl::AddUiQuad(const glm::vec2 corners[4], const glm::vec4& uvRect, const glm::vec4& color,
                                      GLuint texture) {
  const float u0 = uvRect.x, u1 = uvRect.x + uvRect.z;
  const float vTop = uvRect.y, vBottom = uvRect.y + uvRect.w;
  const glm::vec2 uvs[4] = {{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}};
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  if (uiBatches.empty() || uiBatches.back().texture != texture)
    uiBatches.push_back({texture, GLint(uiVertices.size()), 0});
  for (int i : kOrder) uiVertices.push_back({glm::vec3(corners[i], 0), uvs[i], color});
  uiBatches.back().count += 6;
}

namespace {
// The wrap width a text draw is rasterised at, in pixels (0: no wrapping).
int WrapWidthOf(const render::UiDraw& d) {
  return d.wrap ? std::max(1, int(std::lround(std::max(d.rect.z, 1.0f)))) : 0;
}
}  // namespace

bool GlRenderBackend::TextMade(const render::UiDraw& label) {
  if (label.kind != render::UiDraw::Kind::Text || gpuLost_) return true;
  return impl_->text.Made(label.text, label.fontSize, WrapWidthOf(label), label.alignX, label.outlineWidth);
}

void GlRenderBackend::PrepareText(const render::UiDraw& label) {
  if (label.kind != render::UiDraw::Kind::Text || gpuLost_) return;
  impl_->text.Prepare(label.text, label.fontSize, WrapWidthOf(label), label.alignX, label.outlineWidth);
}

// A label as up to three quads of its picture: shadow and outline (the rim layer), then the glyphs.
// They are laid out upright in the draw's rect and turned into place by textToScreen.
void GlRenderBackend::Impl::AddText(const render::UiDraw& d) {
  const TextPicture picture = text.Rasterize(d.text, d.fontSize, WrapWidthOf(d), d.alignX, d.outlineWidth);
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
void GlRenderBackend::Impl::DrawUi(const render::DrawList& frame, std::size_t begin, std::size_t end) {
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

void GlRenderBackend::Impl::AttachDepth(bool overlay) {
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
void GlRenderBackend::Impl::DrawUiAndCanvasOverlays(const render::DrawList& frame) {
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

}  // namespace engine
