#include "platform/sdl/TextRasterizer.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
constexpr int kMinRasterSize = 8;
constexpr int kMaxPixelSize = 512;
constexpr int kStepsPerDoubling = 8;
constexpr int kMaxWrapWidth = 16384;
constexpr int kWrapStep = 8;     // wrap widths are rounded down to this, so a scaled label keeps its pictures
constexpr int kLayerGap = 2;     // empty rows between the two layers, so filtering never bleeds across
constexpr int kMaxOutline = 24;  // picture pixels

// Glyph coverage of a rendered surface, as one alpha channel. SDL_ttf's blended text is 32-bit with
// alpha; reading that channel straight from the pixels leaves SDL's format converters (and their
// blitters) out of the browser's download.
AlphaImage CoverageOf(SDL_Surface* surface) {
  AlphaImage image;
  const SDL_PixelFormat* format = surface->format;
  if (format->BytesPerPixel != 4 || format->Amask == 0) {
    LOG_ERROR("text picture in pixel format {} has no alpha to read; the label stays empty",
              SDL_GetPixelFormatName(format->format));
    return image;
  }
  image.width = surface->w;
  image.height = surface->h;
  image.alpha.resize(std::size_t(surface->w) * std::size_t(surface->h));
  SDL_LockSurface(surface);
  for (int y = 0; y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface->pixels) +
                                                      std::ptrdiff_t(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      image.alpha[std::size_t(y) * surface->w + std::size_t(x)] = uint8_t((row[x] & format->Amask) >> format->Ashift);
  }
  SDL_UnlockSurface(surface);
  return image;
}

// The coverage into the alpha of rows [top, top + image.height) of the texture.
void PutLayer(Texture& texture, const AlphaImage& image, int left, int top) {
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      uint8_t* p = &texture.rgba[(std::size_t(top + y) * texture.width + std::size_t(left + x)) * 4];
      p[3] = image.alpha[std::size_t(y) * image.width + std::size_t(x)];
    }
}

}  // namespace

TextRasterizer::TextRasterizer(std::string fontPath, std::string fallbackPath)
    : fontPath_(std::move(fontPath)), fallbackPath_(std::move(fallbackPath)) {}

TextRasterizer::~TextRasterizer() {
  cache_.clear();
  if (font_) TTF_CloseFont(font_);
  if (ttfStarted_) TTF_Quit();
}

bool TextRasterizer::FontAvailable() { return Font(16) != nullptr; }

int TextRasterizer::RasterSize(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  if (pixelSize <= kMinRasterSize) return kMinRasterSize;
  const double steps = std::ceil(kStepsPerDoubling * std::log2(double(pixelSize) / kMinRasterSize) - 1e-9);
  const int size = int(std::lround(kMinRasterSize * std::exp2(steps / kStepsPerDoubling)));
  return std::clamp(size, pixelSize, kMaxPixelSize);
}

bool TextRasterizer::StartTtf() {
  if (ttfStarted_) return true;
  if (TTF_Init() != 0) {
    LOG_ERROR("text: SDL_ttf does not start ({}); labels are not drawn", TTF_GetError());
    failed_ = true;
    return false;
  }
  ttfStarted_ = true;
  return true;
}

TTF_Font* TextRasterizer::Font(int pixelSize) {
  if (failed_) return nullptr;
  if (font_) {
    if (pixelSize != fontSize_ && TTF_SetFontSize(font_, pixelSize) == 0) fontSize_ = pixelSize;
    return font_;
  }
  if (!StartTtf()) return nullptr;
  font_ = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (font_) {
    fontInUse_ = fontPath_;
  } else if (!fallbackPath_.empty()) {
    const std::string why = TTF_GetError();
    font_ = TTF_OpenFont(fallbackPath_.c_str(), pixelSize);
    if (font_) {
      fontInUse_ = fallbackPath_;
      LOG_WARN("text: font \"{}\" cannot be opened ({}); labels use \"{}\"", fontPath_, why, fallbackPath_);
    }
  }
  if (!font_) {
    LOG_ERROR("text: neither \"{}\" nor \"{}\" can be opened ({}); labels are not drawn", fontPath_, fallbackPath_,
              TTF_GetError());
    failed_ = true;
    return nullptr;
  }
  fontSize_ = pixelSize;
  return font_;
}

void TextRasterizer::Describe(const std::string& text, int pixelSize, int wrapWidth, render::TextAlignX align,
                              float outlineWidth, Request& r) {
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  r.size = RasterSize(pixelSize);
  r.scale = float(pixelSize) / float(r.size);
  r.align = align;
  // The wrap width and outline in picture pixels.
  r.wrap = 0;
  if (wrapWidth > 0) {
    const double raster = std::min(double(wrapWidth), double(kMaxWrapWidth)) / r.scale;
    r.wrap = std::max(kWrapStep, int(raster) / kWrapStep * kWrapStep);
  }
  r.outline =
      outlineWidth > 0 ? std::clamp(int(std::lround(std::min(outlineWidth, 1.0f) * float(r.size))), 1, kMaxOutline) : 0;
  r.key.assign(text);
  r.key.push_back('\0');
  for (int part : {r.size, r.wrap, int(align), r.outline}) {
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d,", part);
    r.key.append(digits, std::size_t(std::max(n, 0)));
  }
}

TextPicture TextRasterizer::Rasterize(const std::string& text, int pixelSize, int wrapWidth, render::TextAlignX align,
                                      float outlineWidth) {
  if (text.empty()) return {};
  Request& r = request_;
  Describe(text, pixelSize, wrapWidth, align, outlineWidth, r);
  if (auto it = cache_.find(r.key); it != cache_.end()) {
    it->second.lastUsed = frame_;
    if (!it->second.image) return {};
    return {it->second.image, r.scale};
  }
  if (!Font(r.size)) return {};
  // Glyphs drawn ahead by Prepare are used as they are.
  AlphaImage glyphs;
  if (preparedKey_ == r.key && glyphsDrawn_) {
    glyphs = std::move(preparedGlyphs_);
  } else {
    glyphs = Glyphs(text, r);
  }
  if (preparedKey_ == r.key) {
    preparedKey_.clear();
    preparedGlyphs_ = {};
    glyphsDrawn_ = false;
  }
  auto image = Compose(glyphs, r.outline);
  cache_[r.key] = {image, frame_};
  if (!image) return {};
  return {image, r.scale};
}

bool TextRasterizer::Prepare(const std::string& text, int pixelSize, int wrapWidth, render::TextAlignX align,
                             float outlineWidth) {
  if (Made(text, pixelSize, wrapWidth, align, outlineWidth)) return true;
  const Request& r = request_;  // as Made described it
  if (!ttfStarted_) return !StartTtf();  // starting the library and opening the font are steps of their own
  if (!font_) return Font(r.size) == nullptr;
  if (preparedKey_ != r.key) {  // the glyphs' shapes at this size, loaded by measuring the text
    if (!Font(r.size)) return true;
    int w = 0, h = 0;
    TTF_SizeUTF8(font_, text.c_str(), &w, &h);
    preparedKey_ = r.key;
    preparedGlyphs_ = {};
    glyphsDrawn_ = false;
    return false;
  }
  if (!glyphsDrawn_) {
    if (!Font(r.size)) return true;
    preparedGlyphs_ = Glyphs(text, r);
    glyphsDrawn_ = true;
    if (r.outline > 0 && preparedGlyphs_.width > 0) return false;  // the outline is the next step
  }
  Rasterize(text, pixelSize, wrapWidth, align, outlineWidth);
  return true;
}

bool TextRasterizer::Made(const std::string& text, int pixelSize, int wrapWidth, render::TextAlignX align,
                          float outlineWidth) {
  if (text.empty() || failed_) return true;
  Describe(text, pixelSize, wrapWidth, align, outlineWidth, request_);
  return cache_.count(request_.key) > 0;
}

AlphaImage TextRasterizer::Glyphs(const std::string& text, const Request& r) {
  TTF_SetFontWrappedAlign(font_, r.align == render::TextAlignX::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                 : r.align == render::TextAlignX::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_CENTER);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), white, Uint32(r.wrap));
  if (!surface) {
    LOG_WARN("text: \"{}\" cannot be drawn ({})", text, TTF_GetError());
    return {};
  }
  AlphaImage glyphs = CoverageOf(surface);
  SDL_FreeSurface(surface);
  return glyphs;
}

std::shared_ptr<const TextImage> TextRasterizer::Compose(const AlphaImage& glyphs, int outlinePixels) {
  if (glyphs.width <= 0 || glyphs.height <= 0) return nullptr;

  // Both layers at the outline's size: the glyphs sit `outlinePixels` in from every edge.
  const AlphaImage outline = GrowCoverage(glyphs, outlinePixels);
  auto image = std::make_shared<TextImage>();
  image->width = outline.width;
  image->height = outline.height;
  image->padding = outlinePixels;
  auto texture = std::make_shared<Texture>();
  texture->name = "text";
  texture->width = outline.width;
  texture->height = outline.height * 2 + kLayerGap;
  // White everywhere, so filtering at the glyphs' edges never pulls in a dark colour.
  texture->rgba.assign(std::size_t(texture->width) * std::size_t(texture->height) * 4, 255);
  for (std::size_t i = 3; i < texture->rgba.size(); i += 4) texture->rgba[i] = 0;
  PutLayer(*texture, glyphs, outlinePixels, outlinePixels);
  PutLayer(*texture, outline, 0, outline.height + kLayerGap);
  const float th = float(texture->height);
  image->glyphUv = {0, 0, 1, float(outline.height) / th};
  image->outlineUv = {0, float(outline.height + kLayerGap) / th, 1, float(outline.height) / th};
  image->texture = std::move(texture);
  return image;
}

void TextRasterizer::EndFrame() {
  ++frame_;
  std::erase_if(cache_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > uint64_t(kKeepFrames); });
}

}  // namespace engine
