#pragma once
// A small RGBA painter for the procedural sprites: fills signed distance shapes with one pixel of
// anti-aliasing (or a wider feather for soft shapes) and composites them in paint order.
//
// Canvas units: the origin is the canvas centre, x right, y up, and the shorter side spans -0.5 .. 0.5.
#include "platform/core/Texture.h"
#include "scenes/assets/Sdf.h"
#include "scenes/assets/StagedAsset.h"

#include <functional>
#include <string>
#include <vector>

namespace assets {

class SdfCanvas {
 public:
  using Paint = std::function<glm::vec4(glm::vec2)>;  // straight-alpha RGBA at a canvas point

  SdfCanvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Canvas units per pixel.
  float PixelSize() const { return 1.0f / scale_; }
  // Half the canvas extent in canvas units (x, y).
  glm::vec2 HalfExtent() const;

  // Paints `colour` over the shape. `feather` (canvas units) widens the soft edge beyond one pixel.
  void Fill(const sdf::Shape& shape, const glm::vec4& colour, float feather = 0.0f);
  void Fill(const sdf::Shape& shape, const Paint& paint, float feather = 0.0f);
  // Clears the shape back to transparent (keeps its anti-aliased edge).
  void Erase(const sdf::Shape& shape, float feather = 0.0f);

  // Limits later Fill and Erase calls to the rows first .. end - 1 (top row 0), so a big picture can be
  // painted a band at a time: every pixel's paint depends on that pixel alone, so painting all the bands
  // with the same calls gives exactly the picture painted at once. AllRows() lifts the limit.
  void LimitRows(int first, int end);
  void AllRows() { LimitRows(0, height_); }

  // RGBA8, top row first, straight alpha. Transparent pixels take their neighbours' colour so linear
  // filtering does not draw dark fringes.
  engine::TexturePtr ToTexture(std::string name) const;

 private:
  glm::vec2 PointOf(int x, int y) const;
  float Coverage(float distance, float feather) const;
  // Calls visit(pixel index, canvas point, coverage) for every pixel of the row limit the shape covers.
  template <typename Visit>
  void Cover(const sdf::Shape& shape, float feather, Visit&& visit) const;
  template <typename Visit>
  void CoverBlock(const sdf::Shape& shape, float feather, int x0, int y0, int x1, int y1, Visit& visit) const;

  int width_, height_;
  float scale_;                  // pixels per canvas unit
  int firstRow_ = 0, endRow_;
  std::vector<glm::vec4> premul_;  // premultiplied RGBA
};

// The whole texture as one sprite.
engine::SpritePtr WholeSprite(std::string name, engine::TexturePtr texture, float pixelsPerUnit = 100.0f);

// A sprite's making in pieces: `draw` paints it on a width x height canvas once for each of `bands` bands
// of rows (so it must paint the same way every time), then the canvas becomes the sprite's texture.
using Drawing = std::function<void(SdfCanvas&)>;
AssetWork<engine::Sprite> PaintInBands(std::string name, int width, int height, int bands, Drawing draw);
// The bands a canvas of this size is painted in: one for every 8192 pixels (a 128 x 128 icon is two).
int BandsFor(int width, int height);

}  // namespace assets
