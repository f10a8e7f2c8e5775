#pragma once
// Text labels to pictures with SDL2_ttf (DejaVu Sans): white glyphs, coverage in alpha, so a label is
// tinted when drawn. Strings are cached by (text, size, wrap width, alignment) and dropped after some
// frames without use.
#include "platform/core/Texture.h"
#include "platform/render/DrawList.h"

#include <map>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextRasterizer {
 public:
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr int kKeepFrames = 120;

  explicit TextRasterizer(std::string fontPath = kDefaultFontPath);
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // Null when the text is empty or the font cannot be used (logged once). wrapWidth 0: break at newlines only.
  TexturePtr Rasterize(const std::string& text, int pixelSize, int wrapWidth, render::TextAlignX align);
  // Call once per drawn frame: forgets strings unused for kKeepFrames frames.
  void EndFrame();
  std::size_t CachedCount() const { return cache_.size(); }
  bool FontAvailable();

 private:
  struct Entry {
    TexturePtr texture;
    uint64_t lastUsed = 0;
  };
  TTF_Font* Font(int pixelSize);

  std::string fontPath_;
  bool ttfStarted_ = false;
  bool failed_ = false;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<std::string, Entry> cache_;
  uint64_t frame_ = 0;
};

}  // namespace engine
