#pragma once
// CPU-side RGBA8 picture (sprites, icons, glyph atlases); uploaded by the renderer backend on first use.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, top row first
  bool linearFilter = true;
};

using TexturePtr = std::shared_ptr<const Texture>;

// A region of a texture drawn as a unit, with its size in UI units and pivot.
struct Sprite {
  std::string name;
  TexturePtr texture;
  float x = 0, y = 0, w = 1, h = 1;  // normalised region of the texture
  float pixelsPerUnit = 100.0f;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace engine
