#include "platform/sdl/TextRasterizer.h"

#include "platform/core/Log.h"
#include "platform/sdl/GlyphOutline.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kMinRasterSize = 8;
constexpr int kMaxPixelSize = 512;
constexpr int kStepsPerDoubling = 8;
constexpr int kMaxWrapWidth = 16384;
constexpr int kWrapStep = 8;     // wrap widths are rounded down to this, so a scaled label keeps its pictures
constexpr int kLayerGap = 2;     // empty rows between the two layers, so filtering never bleeds across
constexpr int kMaxOutline = 24;  // picture pixels

// Glyph coverage of a rendered surface, as one alpha channel.
AlphaImage CoverageOf(SDL_Surface* surface) {
  AlphaImage image;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return image;
  image.width = rgba->w;
  image.height = rgba->h;
  image.alpha.resize(std::size_t(rgba->w) * std::size_t(rgba->h));
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + std::ptrdiff_t(y) * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) image.alpha[std::size_t(y) * rgba->w + std::size_t(x)] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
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

TTF_Font* TextRasterizer::Font(int pixelSize) {
  if (failed_) return nullptr;
  if (font_) {
    if (pixelSize != fontSize_ && TTF_SetFontSize(font_, pixelSize) == 0) fontSize_ = pixelSize;
    return font_;
  }
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      LOG_ERROR("text: SDL_ttf does not start ({}); labels are not drawn", TTF_GetError());
      failed_ = true;
      return nullptr;
    }
    ttfStarted_ = true;
  }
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

TextPicture TextRasterizer::Rasterize(const std::string& text, int pixelSize, int wrapWidth, render::TextAlignX align,
                                      float outlineWidth) {
  if (text.empty()) return {};
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  const int size = RasterSize(pixelSize);
  const float scale = float(pixelSize) / float(size);
  // The wrap width and outline in picture pixels.
  int wrap = 0;
  if (wrapWidth > 0) {
    const double raster = std::min(double(wrapWidth), double(kMaxWrapWidth)) / scale;
    wrap = std::max(kWrapStep, int(raster) / kWrapStep * kWrapStep);
  }
  const int outline =
      outlineWidth > 0 ? std::clamp(int(std::lround(std::min(outlineWidth, 1.0f) * float(size))), 1, kMaxOutline) : 0;

  std::string key = text;
  key.push_back('\0');
  key += std::to_string(size) + ',' + std::to_string(wrap) + ',' + std::to_string(int(align)) + ',' +
         std::to_string(outline);
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUsed = frame_;
    if (!it->second.image) return {};
    return {it->second.image, scale};
  }
  if (!Font(size)) return {};
  auto image = Render(text, size, wrap, align, outline);
  cache_[key] = {image, frame_};
  if (!image) return {};
  return {image, scale};
}

std::shared_ptr<const TextImage> TextRasterizer::Render(const std::string& text, int size, int wrapWidth,
                                                        render::TextAlignX align, int outlinePixels) {
  TTF_SetFontWrappedAlign(font_, align == render::TextAlignX::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                 : align == render::TextAlignX::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font_, text.c_str(), white, Uint32(wrapWidth));
  if (!surface) {
    LOG_WARN("text: \"{}\" cannot be drawn ({})", text, TTF_GetError());
    return nullptr;
  }
  const AlphaImage glyphs = CoverageOf(surface);
  SDL_FreeSurface(surface);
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
