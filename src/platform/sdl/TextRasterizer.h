#pragma once
// Text labels to pictures with SDL2_ttf. The game's display face is a heavy rounded font; when its file
// is missing, DejaVu Sans Bold stands in (logged once). Glyphs are white with coverage in alpha, so a
// label is tinted when drawn, and each picture also holds the label's outline (the glyphs grown by a
// rim) for contrast over the scene.
//
// Pictures are made at a few sizes only (8 steps per doubling, always at or above the size asked for)
// and drawn scaled by the caller: a label under a scale tween reuses a handful of pictures instead of
// making one per frame. One font is open per face, resized for each picture. Pictures are cached by
// (text, size, wrap width, alignment, outline) and dropped after some frames without use.
//
// A picture can also be made ahead, a step at a time (Prepare): starting SDL_ttf, opening the font,
// loading the glyphs' shapes, drawing them and growing the outline are steps of their own, so a screen's
// labels are made over a few short frames instead of one long one.
#include "platform/core/Texture.h"
#include "platform/sdl/GlyphOutline.h"
#include "platform/render/DrawList.h"

#include <memory>
#include <string>
#include <unordered_map>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// One rasterised label: two layers of the same size stacked in one texture (glyphs, then outline).
struct TextImage {
  TexturePtr texture;
  int width = 0;     // of one layer, picture pixels
  int height = 0;
  int padding = 0;   // outline margin round the text block on every side, picture pixels
  glm::vec4 glyphUv{0, 0, 1, 1};    // texture regions (x, y from the top row, w, h), normalised
  glm::vec4 outlineUv{0, 0, 1, 1};
};

// What Rasterize gives: the picture and how to scale it to the size asked for.
struct TextPicture {
  std::shared_ptr<const TextImage> image;
  float scale = 1;  // pixels of the asked size per picture pixel (at most 1)
  explicit operator bool() const { return image != nullptr; }
};

class TextRasterizer {
 public:
  static constexpr const char* kDisplayFontPath = "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf";
  static constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  static constexpr int kKeepFrames = 120;

  explicit TextRasterizer(std::string fontPath = kDisplayFontPath, std::string fallbackPath = kFallbackFontPath);
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // The label at pixelSize (clamped to 1..512), broken at wrapWidth pixels of that size (0: at newlines
  // only), with an outline outlineWidth * pixelSize thick (0: none). Empty when the text is empty or no
  // font can be used (logged once).
  TextPicture Rasterize(const std::string& text, int pixelSize, int wrapWidth, render::TextAlignX align,
                        float outlineWidth = 0);
  // One step towards the picture Rasterize gives for the same arguments: starts SDL_ttf, or opens the
  // font, or loads the glyphs' shapes, or draws the glyphs, or grows their outline and stores the picture.
  // True once the picture is made (or cannot be: no font, nothing to draw), so Rasterize then finds it.
  bool Prepare(const std::string& text, int pixelSize, int wrapWidth, render::TextAlignX align,
               float outlineWidth = 0);
  // Whether Rasterize would find that picture made (or nothing to make).
  bool Made(const std::string& text, int pixelSize, int wrapWidth, render::TextAlignX align, float outlineWidth = 0);
  // Call once per drawn frame: forgets pictures unused for kKeepFrames frames.
  void EndFrame();
  std::size_t CachedCount() const { return cache_.size(); }
  std::size_t OpenFontCount() const { return font_ ? 1 : 0; }
  bool FontAvailable();
  // The file the labels are drawn with (empty before the first label, or when none can be opened).
  const std::string& FontPathInUse() const { return fontInUse_; }

  // The picture size used for a label asked at pixelSize: the next step at or above it.
  static int RasterSize(int pixelSize);

 private:
  struct Entry {
    std::shared_ptr<const TextImage> image;
    uint64_t lastUsed = 0;
  };
  // A label in picture pixels, and its cache key.
  struct Request {
    int size = 0;
    float scale = 1;
    int wrap = 0;
    int outline = 0;
    render::TextAlignX align = render::TextAlignX::Center;
    std::string key;
  };
  // Fills `out`, reusing its key's buffer (a label looked up every frame allocates nothing).
  static void Describe(const std::string& text, int pixelSize, int wrapWidth, render::TextAlignX align,
                       float outlineWidth, Request& out);
  bool StartTtf();
  TTF_Font* Font(int pixelSize);
  // The glyphs' coverage (empty when they cannot be drawn, logged), then the picture made from it.
  AlphaImage Glyphs(const std::string& text, const Request& r);
  static std::shared_ptr<const TextImage> Compose(const AlphaImage& glyphs, int outlinePixels);

  std::string fontPath_;
  std::string fallbackPath_;
  std::string fontInUse_;
  bool ttfStarted_ = false;
  bool failed_ = false;
  TTF_Font* font_ = nullptr;
  int fontSize_ = 0;
  std::unordered_map<std::string, Entry> cache_;
  uint64_t frame_ = 0;
  // The label Prepare is making: its glyphs loaded, then drawn (glyphsDrawn_), then the picture stored.
  std::string preparedKey_;
  AlphaImage preparedGlyphs_;
  bool glyphsDrawn_ = false;
  Request request_;  // the lookups' scratch
};

}  // namespace engine
