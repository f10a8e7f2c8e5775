// Text rasterising (SDL_ttf, no window needed): caching, and a missing font.
#include "platform/core/Log.h"
#include "platform/sdl/TextRasterizer.h"

#include <gtest/gtest.h>

namespace {

using engine::TextRasterizer;
using engine::render::TextAlignX;

TEST(RenderText, RasterisesWhiteGlyphsOnceAndForgetsStringsNoLongerShown) {
  TextRasterizer text;
  ASSERT_TRUE(text.FontAvailable()) << "DejaVu Sans is part of the build's dependencies";
  const engine::TexturePtr first = text.Rasterize("Gold 1.2 K", 32, 0, TextAlignX::Center);
  ASSERT_NE(first, nullptr);
  EXPECT_GT(first->width, first->height);
  EXPECT_GE(first->height, 32);
  int covered = 0;
  for (std::size_t i = 0; i < first->rgba.size(); i += 4)
    if (first->rgba[i + 3] > 128) {
      ++covered;
      EXPECT_EQ(first->rgba[i], 255);  // colour comes from the label's tint
    }
  EXPECT_GT(covered, 50);

  EXPECT_EQ(text.Rasterize("Gold 1.2 K", 32, 0, TextAlignX::Center), first);  // cached
  EXPECT_NE(text.Rasterize("Gold 1.2 K", 33, 0, TextAlignX::Center), first);  // another size is another picture
  // Wrapping at a width narrower than the line makes it taller.
  const engine::TexturePtr wrapped = text.Rasterize("Gold 1.2 K", 32, first->width / 2, TextAlignX::Center);
  ASSERT_NE(wrapped, nullptr);
  EXPECT_GT(wrapped->height, first->height);

  for (int i = 0; i <= TextRasterizer::kKeepFrames; ++i) {
    text.Rasterize("Gold 1.2 K", 32, 0, TextAlignX::Center);
    text.EndFrame();
  }
  EXPECT_EQ(text.CachedCount(), 1u);  // the strings not drawn for a while are gone
  EXPECT_EQ(text.Rasterize("", 32, 0, TextAlignX::Left), nullptr);
}

TEST(RenderText, AMissingFontIsLoggedOnceAndLabelsAreSkipped) {
  engine::log::Clear();
  TextRasterizer text("/nonexistent/font.ttf");
  EXPECT_EQ(text.Rasterize("Level 3", 24, 0, TextAlignX::Left), nullptr);
  EXPECT_EQ(text.Rasterize("Level 4", 24, 0, TextAlignX::Left), nullptr);
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::err), 1u);
}

}  // namespace
