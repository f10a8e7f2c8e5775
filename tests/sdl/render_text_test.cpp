// Text rasterising (SDL_ttf, no window needed): caching, sizes, outline, and missing fonts.
#include "platform/core/Log.h"
#include "platform/sdl/GlyphOutline.h"
#include "platform/sdl/TextRasterizer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::TextPicture;
using engine::TextRasterizer;
using engine::render::TextAlignX;

// Alpha of one layer of a label's picture at (x, y) of that layer.
int LayerAlpha(const engine::TextImage& image, const glm::vec4& uv, int x, int y) {
  const engine::Texture& t = *image.texture;
  const int top = int(std::lround(uv.y * float(t.height)));
  return t.rgba[(std::size_t(top + y) * std::size_t(t.width) + std::size_t(x)) * 4 + 3];
}

int CoveredPixels(const engine::TextImage& image, const glm::vec4& uv) {
  int covered = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) covered += LayerAlpha(image, uv, x, y) > 128;
  return covered;
}

TEST(RenderText, RasterisesWhiteGlyphsOnceAndForgetsStringsNoLongerShown) {
  TextRasterizer text;
  ASSERT_TRUE(text.FontAvailable()) << "the display font or DejaVu Sans Bold is part of the build's dependencies";
  const TextPicture first = text.Rasterize("Gold 1.2 K", 32, 0, TextAlignX::Center);
  ASSERT_TRUE(first);
  EXPECT_EQ(first.scale, 1.0f);  // 32 is one of the picture sizes
  EXPECT_GT(first.image->width, first.image->height);
  EXPECT_GE(first.image->height, 28);
  const engine::Texture& t = *first.image->texture;
  for (std::size_t i = 0; i < t.rgba.size(); i += 4) EXPECT_EQ(t.rgba[i], 255);  // colour comes from the tint
  EXPECT_GT(CoveredPixels(*first.image, first.image->glyphUv), 50);

  EXPECT_EQ(text.Rasterize("Gold 1.2 K", 32, 0, TextAlignX::Center).image, first.image);  // cached
  EXPECT_NE(text.Rasterize("Gold 1.2 K", 40, 0, TextAlignX::Center).image, first.image);  // another size step
  // Wrapping at a width narrower than the line makes it taller.
  const TextPicture wrapped = text.Rasterize("Gold 1.2 K", 32, first.image->width / 2, TextAlignX::Center);
  ASSERT_TRUE(wrapped);
  EXPECT_GT(wrapped.image->height, first.image->height);

  for (int i = 0; i <= TextRasterizer::kKeepFrames; ++i) {
    text.Rasterize("Gold 1.2 K", 32, 0, TextAlignX::Center);
    text.EndFrame();
  }
  EXPECT_EQ(text.CachedCount(), 1u);  // the strings not drawn for a while are gone
  EXPECT_FALSE(text.Rasterize("", 32, 0, TextAlignX::Left));
}

// A label under a scale tween asks for a new size every frame: one font stays open, and the pictures
// come from a few size steps, each scaled down by a tenth at most.
TEST(RenderText, EveryPixelSizeSharesOneOpenFontAndAFewPictureSizes) {
  TextRasterizer text;
  std::set<const engine::TextImage*> pictures;
  for (int size = 1; size <= 600; ++size) {
    const TextPicture p = text.Rasterize("x2", size, 0, TextAlignX::Center);
    ASSERT_TRUE(p) << size;
    pictures.insert(p.image.get());
    EXPECT_LE(p.scale, 1.0f) << size;
    if (size >= 8 && size <= 512) {
      EXPECT_GE(p.scale, 0.89f) << size;
    }
    EXPECT_LE(text.OpenFontCount(), 1u);
  }
  EXPECT_LE(pictures.size(), 8u * 6u + 1u);  // 8 steps per doubling from 8 to 512
  EXPECT_EQ(text.CachedCount(), pictures.size());

  // A size between steps reuses the picture of the step above.
  EXPECT_EQ(TextRasterizer::RasterSize(60), TextRasterizer::RasterSize(61));
  EXPECT_EQ(TextRasterizer::RasterSize(64), 64);
  EXPECT_EQ(TextRasterizer::RasterSize(3), 8);
}

TEST(RenderText, TheOutlineLayerSurroundsTheGlyphsByItsWidth) {
  TextRasterizer text;
  const TextPicture plain = text.Rasterize("Lv 8", 64, 0, TextAlignX::Center);
  const TextPicture rimmed = text.Rasterize("Lv 8", 64, 0, TextAlignX::Center, 0.1f);
  ASSERT_TRUE(plain && rimmed);
  const engine::TextImage& r = *rimmed.image;
  EXPECT_EQ(plain.image->padding, 0);
  EXPECT_EQ(r.padding, 6);  // a tenth of 64, rounded
  EXPECT_EQ(r.width, plain.image->width + 12);
  EXPECT_EQ(r.height, plain.image->height + 12);
  EXPECT_EQ(CoveredPixels(r, r.glyphUv), CoveredPixels(*plain.image, plain.image->glyphUv));
  EXPECT_GT(CoveredPixels(r, r.outlineUv), CoveredPixels(r, r.glyphUv) * 3 / 2);
  // Wherever there is a glyph there is outline under it.
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) ASSERT_GE(LayerAlpha(r, r.outlineUv, x, y), LayerAlpha(r, r.glyphUv, x, y));
}

TEST(RenderText, GrowCoverageReachesTheRadiusWithASoftEdge) {
  engine::AlphaImage dot{3, 3, std::vector<uint8_t>(9, 0)};
  dot.alpha[4] = 255;  // one full pixel in the middle
  const engine::AlphaImage grown = engine::GrowCoverage(dot, 3);
  ASSERT_EQ(grown.width, 9);
  ASSERT_EQ(grown.height, 9);
  auto at = [&](int x, int y) { return int(grown.alpha[std::size_t(y) * 9 + std::size_t(x)]); };
  EXPECT_EQ(at(4, 4), 255);             // the pixel itself
  EXPECT_EQ(at(4 + 2, 4), 255);         // well inside the radius
  EXPECT_NEAR(at(4 + 3, 4), 128, 1);    // on the radius: half covered
  EXPECT_EQ(at(4 + 3, 4 + 3), 0);       // the corner is 4.2 pixels away
  EXPECT_EQ(at(0, 0), 0);
  EXPECT_EQ(engine::GrowCoverage(dot, 0).alpha, dot.alpha);
}

// A label made ahead in steps is exactly the picture its first draw would have made, and that draw finds
// it made; a label drawn while another is half made leaves the other's steps standing.
TEST(RenderText, ALabelMadeAheadInStepsIsThePictureItsFirstDrawMakes) {
  struct Label {
    const char* text;
    int size;
    int wrap;
    float outline;
  };
  const Label labels[] = {{"MERGE TOWER", 88, 0, 0.09f}, {"LOADING...", 40, 0, 0}, {"DRAG LEFT OR RIGHT", 35, 120, 0.09f}};
  TextRasterizer ahead;
  TextRasterizer direct;
  int steps = 0;
  for (const Label& l : labels) {
    SCOPED_TRACE(l.text);
    EXPECT_FALSE(ahead.Made(l.text, l.size, l.wrap, TextAlignX::Center, l.outline));
    int own = 0;
    while (!ahead.Prepare(l.text, l.size, l.wrap, TextAlignX::Center, l.outline)) {
      ++own;
      ASSERT_LT(own, 10) << "never made";
      if (&l == &labels[2] && own == 1) {  // another label drawn between two steps
        EXPECT_TRUE(ahead.Rasterize("Level 1", 59, 0, TextAlignX::Center));
      }
    }
    steps += own + 1;
    EXPECT_TRUE(ahead.Made(l.text, l.size, l.wrap, TextAlignX::Center, l.outline));
    const std::size_t cached = ahead.CachedCount();
    const TextPicture made = ahead.Rasterize(l.text, l.size, l.wrap, TextAlignX::Center, l.outline);
    EXPECT_EQ(ahead.CachedCount(), cached) << "the draw made nothing more";
    const TextPicture reference = direct.Rasterize(l.text, l.size, l.wrap, TextAlignX::Center, l.outline);
    ASSERT_TRUE(made && reference);
    EXPECT_EQ(made.scale, reference.scale);
    EXPECT_EQ(made.image->width, reference.image->width);
    EXPECT_EQ(made.image->padding, reference.image->padding);
    EXPECT_EQ(made.image->texture->height, reference.image->texture->height);
    EXPECT_TRUE(made.image->texture->rgba == reference.image->texture->rgba) << "not the same picture";
  }
  // SDL_ttf started and the font opened in steps of their own; then for each label loading, drawing and
  // (with a rim) growing.
  EXPECT_EQ(steps, 2 + 3 + 2 + 3);
  EXPECT_TRUE(ahead.Prepare("", 30, 0, TextAlignX::Center));
  TextRasterizer none("/nonexistent/font.ttf", "/nonexistent/fallback.ttf");
  engine::log::Clear();
  int tries = 1;
  while (!none.Prepare("OK", 30, 0, TextAlignX::Center)) ASSERT_LE(++tries, 2) << "no font: nothing to wait for";
  EXPECT_TRUE(none.Made("OK", 30, 0, TextAlignX::Center));
}

TEST(RenderText, AMissingDisplayFontFallsBackWithOneWarningAndNoFontAtAllSkipsLabels) {
  engine::log::Clear();
  TextRasterizer fallback("/nonexistent/display.otf");
  EXPECT_TRUE(fallback.Rasterize("Level 3", 24, 0, TextAlignX::Left));
  EXPECT_TRUE(fallback.Rasterize("Level 4", 30, 0, TextAlignX::Left));
  EXPECT_EQ(fallback.FontPathInUse(), TextRasterizer::kFallbackFontPath);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 1u);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 0u);

  engine::log::Clear();
  TextRasterizer none("/nonexistent/font.ttf", "/nonexistent/fallback.ttf");
  EXPECT_FALSE(none.Rasterize("Level 3", 24, 0, TextAlignX::Left));
  EXPECT_FALSE(none.Rasterize("Level 4", 24, 0, TextAlignX::Left));
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
}

}  // namespace
