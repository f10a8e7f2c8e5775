#include "platform/ui/UiPass.h"

#include "platform/ui/UIImage.h"
#include "platform/ui/UILayout.h"
#include "platform/ui/UIText.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine::ui_pass {

namespace {

render::TextAlignX AlignX(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperLeft: case TextAlignment::MiddleLeft: case TextAlignment::LowerLeft:
      return render::TextAlignX::Left;
    case TextAlignment::UpperRight: case TextAlignment::MiddleRight: case TextAlignment::LowerRight:
      return render::TextAlignX::Right;
    default:
      return render::TextAlignX::Center;
  }
}

render::TextAlignY AlignY(TextAlignment a) {
  switch (a) {
    case TextAlignment::UpperLeft: case TextAlignment::UpperCenter: case TextAlignment::UpperRight:
      return render::TextAlignY::Top;
    case TextAlignment::LowerLeft: case TextAlignment::LowerCenter: case TextAlignment::LowerRight:
      return render::TextAlignY::Bottom;
    default:
      return render::TextAlignY::Middle;
  }
}

void AddImage(const UIElementLayout& e, const UIImage& image, std::vector<render::UiDraw>& out, std::size_t& used) {
  const float fraction = image.VisibleFraction();
  if (fraction <= 0.0f || e.localRect.w <= 0 || e.localRect.h <= 0) return;
  UIRect r = e.localRect;
  render::UiDraw d;
  d.kind = render::UiDraw::Kind::Image;
  d.color = image.color;
  if (const Sprite* s = image.sprite.get()) {
    d.texture = s->texture;
    d.uvRect = {s->x, s->y, s->w, s->h};
    if (image.preserveAspect && s->texture && s->texture->height > 0 && s->h > 0) {
      // Fit the sprite's shape inside the rectangle, centred.
      const float aspect = (s->w * float(s->texture->width)) / (s->h * float(s->texture->height));
      if (aspect > 0 && std::isfinite(aspect)) {
        const glm::vec2 c = r.Center();
        float w = r.w, h = r.w / aspect;
        if (h > r.h) {
          h = r.h;
          w = r.h * aspect;
        }
        r = {c.x - w * 0.5f, c.y - h * 0.5f, w, h};
      }
    }
  }
  if (fraction < 1.0f) {  // reveal from the left: cut the rectangle and the texture region alike
    r.w *= fraction;
    d.uvRect.z *= fraction;
  }
  const glm::vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
  for (int i = 0; i < 4; ++i) d.corners[i] = glm::vec2(e.localToScreen * glm::vec4(local[i], 0, 1));
  render::Reuse(out, used) = std::move(d);  // no text: nothing to keep
}

// The label is laid out upright in "text space" (pixels at its font size, placed where an upright copy
// of the element would be) and turned into place by textToScreen, which is the identity for an element
// that is neither turned, skewed nor mirrored.
void AddText(const UIElementLayout& e, const UIText& text, std::vector<render::UiDraw>& out, std::size_t& used) {
  if (text.text.empty()) return;
  const float ppu = e.pixelsPerUnit;
  if (!(ppu > 1e-4f) || !std::isfinite(ppu)) return;  // shrunk to nothing
  const glm::vec2 pivot = glm::vec2(e.localToScreen * glm::vec4(0, 0, 0, 1));
  const UIRect& r = e.localRect;
  render::UiDraw& d = render::Reuse(out, used);  // built in place: the text goes into last frame's buffer
  d.kind = render::UiDraw::Kind::Text;
  d.color = text.color;
  d.rect = {pivot.x + r.x * ppu, pivot.y + r.y * ppu, r.w * ppu, r.h * ppu};
  d.textToScreen = e.localToScreen * glm::scale(glm::mat4(1), glm::vec3(1.0f / ppu)) *
                   glm::translate(glm::mat4(1), glm::vec3(-pivot, 0));
  d.text.assign(text.text);
  d.fontSize = text.PixelFontSize(ppu);
  d.wrap = text.wrap;
  d.alignX = AlignX(text.alignment);
  d.alignY = AlignY(text.alignment);
  if (text.outlineWidth > 0 && std::isfinite(text.outlineWidth)) {
    d.outlineWidth = text.outlineWidth;
    d.outlineColor = text.EffectiveOutlineColor();
    d.outlineColor.w *= text.color.w;
    if (text.dropShadow) {
      d.shadowColor = {0.0f, 0.02f, 0.08f, 0.4f * text.color.w};
      d.shadowOffset = {0.0f, -std::max(1.0f, std::round(0.06f * float(d.fontSize)))};
    }
  }
}

}  // namespace

void Collect(const ScreenInfo& screen, std::vector<render::UiDraw>& out) { Collect(LayoutAllCanvases(screen), out); }

void Collect(const std::vector<UIElementLayout>& layout, std::vector<render::UiDraw>& out) {
  std::size_t used = out.size();
  Collect(layout, out, used);
}

void Collect(const std::vector<UIElementLayout>& layout, std::vector<render::UiDraw>& out, std::size_t& used) {
  for (const UIElementLayout& e : layout) {
    if (e.image) AddImage(e, *e.image, out, used);
    if (e.text) AddText(e, *e.text, out, used);
  }
}

}  // namespace engine::ui_pass
