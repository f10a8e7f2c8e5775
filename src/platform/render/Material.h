#pragma once
// Surface description shared by renderers. A material asset is shared by every renderer that holds it;
// writing through a renderer's GetMaterial() gives that renderer an instance of its own first.
#include "platform/core/MathUtil.h"
#include "platform/core/Texture.h"

#include <memory>
#include <string>

namespace engine {

enum class Shading : uint8_t {
  Lit,    // ambient plus the directional light
  Unlit,  // colour as given
};

struct Material {
  std::string name;
  glm::vec4 color{1};         // RGBA, multiplied with the texture and vertex colours
  TexturePtr texture;         // optional
  Shading shading = Shading::Lit;
  bool transparent = false;   // alpha blended, drawn after opaque geometry from back to front
  bool doubleSided = false;

  static std::shared_ptr<Material> Create(std::string name, const glm::vec4& color = glm::vec4(1),
                                          Shading shading = Shading::Lit) {
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    m->color = color;
    m->shading = shading;
    return m;
  }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
