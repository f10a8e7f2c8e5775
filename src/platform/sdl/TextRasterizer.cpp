#include "platform/sdl/TextRasterizer.h"

#include "platform/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int kMaxPixelSize = 512;
constexpr int kMaxWrapWidth = 16384;
}  // namespace

TextRasterizer::TextRasterizer(std::string fontPath) : fontPath_(std::move(fontPath)) {}

TextRasterizer::~TextRasterizer() {
  cache_.clear();
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

bool TextRasterizer::FontAvailable() { return Font(16) != nullptr; }

TTF_Font* TextRasterizer::Font(int pixelSize) {
  if (failed_) return nullptr;
  if (auto it = fonts_.find(pixelSize); it != fonts_.end()) return it->second;
  if (!ttfStarted_) {
    if (TTF_Init() != 0) {
      LOG_ERROR("text: SDL_ttf does not start ({}); labels are not drawn", TTF_GetError());
      failed_ = true;
      return nullptr;
    }
    ttfStarted_ = true;
  }
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
  if (!font) {
    LOG_ERROR("text: font \"{}\" cannot be opened ({}); labels are not drawn", fontPath_, TTF_GetError());
    failed_ = true;
    return nullptr;
  }
  fonts_[pixelSize] = font;
  return font;
}

TexturePtr TextRasterizer::Rasterize(const std::string& text, int pixelSize, int wrapWidth, render::TextAlignX align) {
  if (text.empty()) return nullptr;
  pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
  wrapWidth = std::clamp(wrapWidth, 0, kMaxWrapWidth);
  std::string key = text;
  key.push_back('\0');
  key += std::to_string(pixelSize) + ',' + std::to_string(wrapWidth) + ',' + std::to_string(int(align));
  if (auto it = cache_.find(key); it != cache_.end()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }

  TTF_Font* font = Font(pixelSize);
  if (!font) return nullptr;
  TTF_SetFontWrappedAlign(font, align == render::TextAlignX::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                : align == render::TextAlignX::Right  ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER);
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, Uint32(wrapWidth));
  if (!surface) {
    LOG_WARN("text: \"{}\" cannot be drawn ({})", text, TTF_GetError());
    cache_[key] = {nullptr, frame_};
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(surface);
  if (!rgba) return nullptr;

  auto texture = std::make_shared<Texture>();
  texture->name = "text";
  texture->width = rgba->w;
  texture->height = rgba->h;
  texture->rgba.resize(std::size_t(rgba->w) * std::size_t(rgba->h) * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&texture->rgba[std::size_t(y) * rgba->w * 4], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                std::size_t(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  cache_[key] = {texture, frame_};
  return texture;
}

void TextRasterizer::EndFrame() {
  ++frame_;
  std::erase_if(cache_, [this](const auto& kv) { return frame_ - kv.second.lastUsed > uint64_t(kKeepFrames); });
}

}  // namespace engine
