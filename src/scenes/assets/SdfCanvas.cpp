#include "scenes/assets/SdfCanvas.h"

#include <algorithm>
#include <cmath>

namespace assets {

SdfCanvas::SdfCanvas(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      scale_(float(std::min(width_, height_))),
      premul_(std::size_t(width_) * std::size_t(height_), glm::vec4(0)) {}

glm::vec2 SdfCanvas::HalfExtent() const { return glm::vec2(float(width_), float(height_)) * 0.5f / scale_; }

glm::vec2 SdfCanvas::PointOf(int x, int y) const {
  return glm::vec2(float(x) + 0.5f - float(width_) * 0.5f, float(height_) * 0.5f - (float(y) + 0.5f)) / scale_;
}

float SdfCanvas::Coverage(float distance, float feather) const {
  if (std::isnan(distance)) return 0.0f;
  const float edge = std::max(1.0f / scale_, feather);
  return std::clamp(0.5f - distance / edge, 0.0f, 1.0f);
}

void SdfCanvas::Fill(const sdf::Shape& shape, const glm::vec4& colour, float feather) {
  Fill(shape, [colour](glm::vec2) { return colour; }, feather);
}

void SdfCanvas::Fill(const sdf::Shape& shape, const Paint& paint, float feather) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const glm::vec2 p = PointOf(x, y);
      const float cover = Coverage(shape(p), feather);
      if (cover <= 0.0f) continue;
      const glm::vec4 c = glm::clamp(paint(p), glm::vec4(0), glm::vec4(1));
      const float a = c.w * cover;
      glm::vec4& dst = premul_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
      dst = glm::vec4(glm::vec3(c) * a, a) + dst * (1.0f - a);
    }
  }
}

void SdfCanvas::Erase(const sdf::Shape& shape, float feather) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const float cover = Coverage(shape(PointOf(x, y)), feather);
      premul_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] *= 1.0f - cover;
    }
  }
}

engine::TexturePtr SdfCanvas::ToTexture(std::string name) const {
  const std::size_t n = premul_.size();
  std::vector<glm::vec3> rgb(n, glm::vec3(0));
  std::vector<float> alpha(n, 0.0f);
  std::vector<bool> known(n, false);
  for (std::size_t i = 0; i < n; ++i) {
    alpha[i] = premul_[i].w;
    if (alpha[i] > 1e-6f) {
      rgb[i] = glm::vec3(premul_[i]) / alpha[i];
      known[i] = true;
    }
  }
  // Bleed colour a few pixels out into the transparent surround.
  for (int pass = 0; pass < 4; ++pass) {
    std::vector<bool> next = known;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const std::size_t i = std::size_t(y) * std::size_t(width_) + std::size_t(x);
        if (known[i]) continue;
        glm::vec3 sum(0);
        int count = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            const std::size_t j = std::size_t(ny) * std::size_t(width_) + std::size_t(nx);
            if (known[j]) {
              sum += rgb[j];
              ++count;
            }
          }
        }
        if (count > 0) {
          rgb[i] = sum / float(count);
          next[i] = true;
        }
      }
    }
    known = std::move(next);
  }

  auto texture = std::make_shared<engine::Texture>();
  texture->name = std::move(name);
  texture->width = width_;
  texture->height = height_;
  texture->rgba.resize(n * 4);
  auto byte = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(std::isnan(v) ? 0.0f : v, 0.0f, 1.0f) * 255.0f));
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

}  // namespace assets
