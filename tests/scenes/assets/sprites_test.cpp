#include "scenes/assets/GameSprites.h"
#include "scenes/assets/SdfCanvas.h"
#include "scenes/assets/UiSprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <string>

namespace {

struct SpriteCase {
  engine::SpritePtr (*get)();
  int width, height;
};

// The bool variants, wrapped so they fit the table.
engine::SpritePtr CoinOn() { return assets::CoinIconSprite(true); }
engine::SpritePtr CoinOff() { return assets::CoinIconSprite(false); }
engine::SpritePtr BuyOn() { return assets::PurchaseButtonSprite(true); }
engine::SpritePtr BuyOff() { return assets::PurchaseButtonSprite(false); }
engine::SpritePtr BallOn() { return assets::BallIconSprite(true); }
engine::SpritePtr BallOff() { return assets::BallIconSprite(false); }
engine::SpritePtr SoundOn() { return assets::SoundIconSprite(true); }
engine::SpritePtr SoundOff() { return assets::SoundIconSprite(false); }
engine::SpritePtr VibrationOn() { return assets::VibrationIconSprite(true); }
engine::SpritePtr VibrationOff() { return assets::VibrationIconSprite(false); }

const SpriteCase kDrawn[] = {
    {CoinOn, 128, 128},      {CoinOff, 128, 128},        {assets::SplashMarkSprite, 128, 128},
    {assets::HandPointerSprite, 256, 256}, {assets::RoundedButtonSprite, 256, 128},
    {assets::DropButtonSprite, 320, 128},  {BuyOn, 320, 128}, {BuyOff, 320, 128}, {BallOn, 96, 96},
    {BallOff, 96, 96},        {assets::SettingsIconSprite, 128, 128}, {SoundOn, 128, 128}, {SoundOff, 128, 128},
    {VibrationOn, 128, 128}, {VibrationOff, 128, 128}, {assets::CloseIconSprite, 128, 128},
    {assets::ProgressBarFillSprite, 508, 32}, {assets::ProgressBarTrackSprite, 520, 44},
};

uint8_t AlphaAt(const engine::Texture& t, int x, int y) { return t.rgba[std::size_t(y * t.width + x) * 4 + 3]; }

TEST(AssetsSpritesTest, DrawnSpritesAreWholeAntiAliasedShapesOnClearGround) {
  for (const auto& c : kDrawn) {
    const auto sprite = c.get();
    ASSERT_TRUE(sprite && sprite->texture);
    const engine::Texture& t = *sprite->texture;
    SCOPED_TRACE(sprite->name);
    EXPECT_EQ(t.width, c.width);
    EXPECT_EQ(t.height, c.height);
    ASSERT_EQ(t.rgba.size(), std::size_t(t.width) * std::size_t(t.height) * 4);
    EXPECT_EQ(sprite->x, 0.0f);
    EXPECT_EQ(sprite->y, 0.0f);
    EXPECT_EQ(sprite->w, 1.0f);
    EXPECT_EQ(sprite->h, 1.0f);
    // Corners clear, something opaque, and soft edges in between.
    EXPECT_EQ(AlphaAt(t, 0, 0), 0);
    EXPECT_EQ(AlphaAt(t, t.width - 1, t.height - 1), 0);
    int opaque = 0, partial = 0;
    for (std::size_t i = 3; i < t.rgba.size(); i += 4) {
      opaque += t.rgba[i] == 255;
      partial += t.rgba[i] > 0 && t.rgba[i] < 255;
    }
    EXPECT_GT(opaque, 50);
    EXPECT_GT(partial, 20);
    EXPECT_EQ(c.get(), sprite) << "made once";
  }
}

TEST(AssetsSpritesTest, OnAndOffLooksDiffer) {
  const std::pair<engine::SpritePtr, engine::SpritePtr> pairs[] = {
      {CoinOn(), CoinOff()}, {BuyOn(), BuyOff()}, {BallOn(), BallOff()},
      {SoundOn(), SoundOff()}, {VibrationOn(), VibrationOff()}};
  for (const auto& [on, off] : pairs) {
    EXPECT_NE(on->name, off->name);
    EXPECT_NE(on->texture->rgba, off->texture->rgba) << on->name;
  }
}

TEST(AssetsSpritesTest, WhitePixelIsOneOpaqueWhitePixel) {
  const auto& t = *assets::WhitePixelSprite()->texture;
  EXPECT_EQ(t.width, 1);
  EXPECT_EQ(t.height, 1);
  EXPECT_EQ(t.rgba, (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST(AssetsSpritesTest, CanvasEdgesAreSoftAndClearPixelsKeepTheShapeColour) {
  assets::SdfCanvas canvas(32, 32);
  // The 32 pixels span -0.5 .. 0.5; a half width of 8.5 pixels puts the right edge on the centre of pixel 16 + 8.
  canvas.Fill(assets::sdf::Box({0, 0}, {8.5f / 32.0f, 0.25f}), glm::vec4(1, 0.5f, 0, 1));
  const auto t = canvas.ToTexture("test");
  auto px = [&](int x, int y, int k) { return int(t->rgba[std::size_t(y * 32 + x) * 4 + k]); };
  EXPECT_EQ(px(16, 16, 3), 255);
  EXPECT_EQ(px(16 + 7, 16, 3), 255);
  EXPECT_NEAR(px(16 + 8, 16, 3), 128, 1);  // half covered
  EXPECT_EQ(px(16 + 9, 16, 3), 0);
  EXPECT_EQ(px(0, 0, 3), 0);
  // Clear pixels next to the shape carry its colour, so linear filtering does not darken the rim.
  EXPECT_EQ(px(16 + 9, 16, 0), 255);
  EXPECT_NEAR(px(16 + 9, 16, 1), 128, 1);
  EXPECT_EQ(px(16 + 9, 16, 2), 0);
}

// A few paintings that touch every path of the canvas: hard and feathered edges, paint functions, an
// erase, a shape that is not a true distance, and a canvas that is not square.
struct Painting {
  const char* what;
  int width, height;
  void (*draw)(assets::SdfCanvas&, bool steady);
};

// The shape as drawn, or the same function with no promise of being a true distance (so it is tested at
// every pixel).
assets::sdf::Shape Plain(const assets::sdf::Shape& s, bool steady) {
  return steady ? s : assets::sdf::Shape([s](glm::vec2 p) { return s(p); });
}

const Painting kPaintings[] = {
    {"icon", 128, 128,
     [](assets::SdfCanvas& c, bool steady) {
       using namespace assets::sdf;
       const Shape glyph = Union(Rotate(Box({0, 0.2f}, {0.05f, 0.1f}, 0.02f), 30.0f), Ring({0, 0}, 0.25f, 0.05f));
       c.Fill(Plain(Translate(glyph, {0.02f, -0.025f}), steady), glm::vec4(0, 0, 0, 0.28f), 0.035f);
       c.Fill(Plain(glyph, steady), glm::vec4(1));
     }},
    {"pill with a gradient and an erased star", 200, 72,
     [](assets::SdfCanvas& c, bool steady) {
       using namespace assets::sdf;
       c.Fill(Plain(Box({0, 0}, {1.3f, 0.45f}, 0.3f), steady),
              [](glm::vec2 p) { return glm::vec4(0.2f, 0.5f + p.y, 0.9f, 1); });
       c.Erase(Plain(Star({0.3f, 0}, 0.3f, 0.45f), steady), 0.02f);
       c.Fill(Plain(Outline(Circle({-0.6f, 0}, 0.2f), 0.04f), steady), glm::vec4(1, 0.8f, 0, 0.7f));
     }},
    {"wobbly blob", 96, 96,
     [](assets::SdfCanvas& c, bool) {
       c.Fill([](glm::vec2 p) { return glm::length(p) - 0.3f - 0.05f * std::sin(9.0f * std::atan2(p.y, p.x)); },
              glm::vec4(1), 0.05f);
     }},
};

std::vector<uint8_t> Paint(const Painting& painting, int bands, bool steady) {
  assets::SdfCanvas canvas(painting.width, painting.height);
  for (int b = 0; b < bands; ++b) {
    canvas.LimitRows(painting.height * b / bands, painting.height * (b + 1) / bands);
    painting.draw(canvas, steady);
  }
  canvas.AllRows();
  return canvas.ToTexture(painting.what)->rgba;
}

TEST(AssetsSpritesTest, PaintingInBandsAndSkippingFarBlocksGiveExactlyThePicturePaintedPixelByPixel) {
  for (const Painting& painting : kPaintings) {
    SCOPED_TRACE(painting.what);
    const std::vector<uint8_t> reference = Paint(painting, 1, false);
    for (int bands : {1, 3, 7, painting.height}) {
      EXPECT_TRUE(Paint(painting, bands, true) == reference) << bands << " bands";
    }
    EXPECT_TRUE(Paint(painting, 5, false) == reference) << "5 bands, every pixel tested";
  }
}

TEST(AssetsSpritesTest, ShapeDistancesHaveTheRightSign) {
  using namespace assets::sdf;
  const std::vector<glm::vec2> square = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  std::vector<glm::vec2> reversed(square.rbegin(), square.rend());
  struct Case {
    const char* what;
    Shape shape;
    glm::vec2 at;
    float distance;
  } cases[] = {
      {"polygon inside", Polygon(square), {0, 0}, -1.0f},
      {"polygon outside", Polygon(square), {3, 0}, 2.0f},
      {"polygon either order", Polygon(reversed), {0, 0.5f}, -0.5f},
      {"box corner", Box({0, 0}, {1, 1}, 0.0f), {2, 2}, std::sqrt(2.0f)},
      {"rounded box", Box({0, 0}, {1, 1}, 0.5f), {2, 0}, 1.0f},
      {"capsule side", Capsule({0, 0}, {2, 0}, 0.5f), {1, 1}, 0.5f},
      {"ring centre line", Ring({0, 0}, 1.0f, 0.2f), {1, 0}, -0.1f},
      {"subtract hole", Subtract(Circle({0, 0}, 1), Circle({0, 0}, 0.5f)), {0, 0}, 0.5f},
      {"rotate counter-clockwise", Rotate(Circle({1, 0}, 0.1f), 90.0f), {0, 1}, -0.1f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.shape(c.at), c.distance, 1e-5f) << c.what;
  // A star's top point is inside, straight down is between two points.
  EXPECT_LT(Star({0, 0}, 1.0f, 0.4f)({0, 0.9f}), 0.0f);
  EXPECT_GT(Star({0, 0}, 1.0f, 0.4f)({0, -0.9f}), 0.0f);
}

}  // namespace
