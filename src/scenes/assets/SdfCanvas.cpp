#include "scenes/assets/SdfCanvas.h"

#include <algorithm>
#include <cmath>

namespace assets {

SdfCanvas::SdfCanvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      scale_(float(std::min(width_, height_))),
      endRow_(height_),
      premul_(std::size_t(width_) * std::size_t(height_), glm::vec4(0)) {}

void SdfCanvas::LimitRows(int first, int end) {
  firstRow_ = std::clamp(first, 0, height_);
  endRow_ = std::clamp(end, firstRow_, height_);
}

glm::vec2 SdfCanvas::HalfExtent() const { return glm::vec2(float(width_), float(height_)) * 0.5f / scale_; }

glm::vec2 SdfCanvas::PointOf(int x, int y) const {
  return glm::vec2(float(x) + 0.5f - float(width_) * 0.5f, float(height_) * 0.5f - (float(y) + 0.5f)) / scale_;
}

float SdfCanvas::Coverage(float distance, float feather) const {
  if (std::isnan(distance)) return 0.0f;
  const float edge = std::max(1.0f / scale_, feather);
  return std::clamp(0.5f - distance / edge, 0.0f, 1.0f);
}

// Steady shapes are tested a block at a time: the distance at a block's centre bounds it over the whole
// block, so blocks wholly outside the soft edge are skipped and blocks wholly inside are fully covered
// without a test per pixel. A pixel either way gets exactly the coverage its own test would give: the
// bound is widened by a hundredth of a pixel against rounding.
template <typename Visit>
void SdfCanvas::Cover(const sdf::Shape& shape, float feather, Visit&& visit) const {
  if (!shape.Steady()) {
    for (int y = firstRow_; y < endRow_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const glm::vec2 p = PointOf(x, y);
        const float cover = Coverage(shape(p), feather);
        if (cover > 0.0f) visit(std::size_t(y) * std::size_t(width_) + std::size_t(x), p, cover);
      }
    }
    return;
  }
  constexpr int kBlock = 32;
  for (int y = firstRow_; y < endRow_; y += kBlock) {
    for (int x = 0; x < width_; x += kBlock) {
      CoverBlock(shape, feather, x, y, std::min(x + kBlock, width_), std::min(y + kBlock, endRow_), visit);
    }
  }
}

template <typename Visit>
void SdfCanvas::CoverBlock(const sdf::Shape& shape, float feather, int x0, int y0, int x1, int y1,
                           Visit& visit) const {
  const int w = x1 - x0, h = y1 - y0;
  if (w <= 0 || h <= 0) return;
  if (w > 4 || h > 4) {
    // Centre and reach (to the farthest pixel centre) of the block, in canvas units.
    const glm::vec2 centre =
        glm::vec2(0.5f * float(x0 + x1) - float(width_) * 0.5f, float(height_) * 0.5f - 0.5f * float(y0 + y1)) /
        scale_;
    const float reach = (0.5f * std::sqrt(float((w - 1) * (w - 1) + (h - 1) * (h - 1))) + 0.01f) / scale_;
    const float d = shape(centre);
    const float halfEdge = 0.5f * std::max(1.0f / scale_, feather);
    if (d - reach >= halfEdge) return;  // no pixel of the block reaches into the soft edge
    if (d + reach <= -halfEdge) {       // every pixel fully inside
      for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) visit(std::size_t(y) * std::size_t(width_) + std::size_t(x), PointOf(x, y), 1.0f);
      }
      return;
    }
    if (!std::isnan(d)) {
      // The quarters lie within the reach: the shape as it is there does for them.
      const sdf::Shape narrower = shape.Narrowed(centre, reach);
      const sdf::Shape& near = narrower ? narrower : shape;
      const int mx = x0 + (w + 1) / 2, my = y0 + (h + 1) / 2;
      CoverBlock(near, feather, x0, y0, mx, my, visit);
      CoverBlock(near, feather, mx, y0, x1, my, visit);
      CoverBlock(near, feather, x0, my, mx, y1, visit);
      CoverBlock(near, feather, mx, my, x1, y1, visit);
      return;
    }
  }
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const glm::vec2 p = PointOf(x, y);
      const float cover = Coverage(shape(p), feather);
      if (cover > 0.0f) visit(std::size_t(y) * std::size_t(width_) + std::size_t(x), p, cover);
    }
  }
}

void SdfCanvas::Fill(const sdf::Shape& shape, const glm::vec4& colour, float feather) {
  const glm::vec4 c = glm::clamp(colour, glm::vec4(0), glm::vec4(1));
  Cover(shape, feather, [&](std::size_t i, glm::vec2, float cover) {
    const float a = c.w * cover;
    glm::vec4& dst = premul_[i];
    dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1.0f - a);
  });
}

void SdfCanvas::Fill(const sdf::Shape& shape, const Paint& paint, float feather) {
  Cover(shape, feather, [&](std::size_t i, glm::vec2 p, float cover) {
    const glm::vec4 c = glm::clamp(paint(p), glm::vec4(0), glm::vec4(1));
    const float a = c.w * cover;
    glm::vec4& dst = premul_[i];
    dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1.0f - a);
  });
}

void SdfCanvas::Erase(const sdf::Shape& shape, float feather) {
  // Pixels the shape does not reach would be scaled by exactly 1.
  Cover(shape, feather, [&](std::size_t i, glm::vec2, float cover) { premul_[i] *= 1.0f - cover; });
}

engine::TexturePtr SdfCanvas::ToTexture(std::string name) const {
  const std::size_t n = premul_.size();
  std::vector<glm::vec3> rgb(n, glm::vec3(0));
  std::vector<float> alpha(n, 0.0f);
  std::vector<uint8_t> known(n, 0);
  for (std::size_t i = 0; i < n; ++i) {
    alpha[i] = premul_[i].w;
    if (alpha[i] > 1e-6f) {
      rgb[i] = glm::vec3(premul_[i]) / alpha[i];
      known[i] = 1;
    }
  }
  // Bleed colour a few pixels out into the transparent surround: each pass colours the clear pixels next
  // to a coloured one with the mean of their coloured neighbours. The first pass finds those pixels with
  // a count of coloured pixels along each row's threes; later passes need only look around the pixels the
  // pass before coloured.
  const std::size_t w = std::size_t(width_);
  std::vector<uint32_t> next, frontier;
  {
    std::vector<uint8_t> across(n, 0);  // coloured pixels among a pixel and its left and right neighbours
    for (std::size_t y = 0; y < std::size_t(height_); ++y) {
      for (std::size_t x = 0; x < w; ++x) {
        const std::size_t i = y * w + x;
        across[i] = uint8_t(known[i] + (x > 0 ? known[i - 1] : 0) + (x + 1 < w ? known[i + 1] : 0));
      }
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (known[i]) continue;
      const int around = across[i] + (i >= w ? across[i - w] : 0) + (i + w < n ? across[i + w] : 0);
      if (around > 0) next.push_back(uint32_t(i));
    }
  }
  std::vector<uint8_t> queued(n, 0);
  for (int pass = 0; pass < 4; ++pass) {
    if (pass > 0) {
      next.clear();
      for (const uint32_t f : frontier) {
        const int fx = int(f % uint32_t(width_)), fy = int(f / uint32_t(width_));
        for (int ny = std::max(fy - 1, 0); ny <= std::min(fy + 1, height_ - 1); ++ny) {
          for (int nx = std::max(fx - 1, 0); nx <= std::min(fx + 1, width_ - 1); ++nx) {
            const std::size_t j = std::size_t(ny) * w + std::size_t(nx);
            if (known[j] || queued[j]) continue;
            queued[j] = 1;
            next.push_back(uint32_t(j));
          }
        }
      }
    }
    if (next.empty()) break;
    for (const uint32_t i : next) {
      const int x = int(i % uint32_t(width_)), y = int(i / uint32_t(width_));
      glm::vec3 sum(0);
      int count = 0;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
          const std::size_t j = std::size_t(ny) * w + std::size_t(nx);
          if (known[j]) {
            sum += rgb[j];
            ++count;
          }
        }
      }
      rgb[i] = sum / float(count);  // at least one: the neighbour that made it a candidate
    }
    for (const uint32_t i : next) known[i] = 1;
    std::swap(frontier, next);
  }

  auto texture = std::make_shared<engine::Texture>();
  texture->name = std::move(name);
  texture->width = width_;
  texture->height = height_;
  texture->rgba.resize(n * 4);
  auto byte = [](float v) {
    // Rounds half away from zero, as std::lround does, for the non-negative values here; the sum in
    // double is exact.
    const float scaled = std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f;
    return static_cast<uint8_t>(double(scaled) + 0.5);
  };
  for (std::size_t i = 0; i < n; ++i) {
    texture->rgba[i * 4 + 0] = byte(rgb[i].x);
    texture->rgba[i * 4 + 1] = byte(rgb[i].y);
    texture->rgba[i * 4 + 2] = byte(rgb[i].z);
    texture->rgba[i * 4 + 3] = byte(alpha[i]);
  }
  return texture;
}

engine::SpritePtr WholeSprite(std::string name, engine::TexturePtr texture, float pixelsPerUnit) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = std::move(name);
  sprite->texture = std::move(texture);
  sprite->pixelsPerUnit = pixelsPerUnit;
  return sprite;
}

AssetWork<engine::Sprite> PaintInBands(std::string name, int width, int height, int bands, Drawing draw) {
  auto canvas = std::make_shared<SdfCanvas>(width, height);
  const int count = std::clamp(bands, 1, canvas->Height());
  auto band = std::make_shared<int>(0);
  return {[canvas, count, band, draw = std::move(draw)] {
            const int b = (*band)++;
            canvas->LimitRows(canvas->Height() * b / count, canvas->Height() * (b + 1) / count);
            draw(*canvas);
            return *band < count;
          },
          [canvas, name = std::move(name)] {
            canvas->AllRows();
            return WholeSprite(name, canvas->ToTexture(name));
          }};
}

int BandsFor(int width, int height) { return std::max(1, (std::max(width, 1) * std::max(height, 1)) / 8192); }

}  // namespace assets
