/*
 * Turns a sprite into one world-space quad per camera pass. Submit sizes it with LocalSize,
 * transforms the corners and multiplies the sprite's tint by the material colour.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/core/Transform.h"
#include "platform/render/FrameBuilder.h"

#include <cmath>

namespace engine {

glm::vec2 SpriteRenderer::LocalSize() const {
  if (!sprite) return glm::vec2(0);
  // An unusable pixels-per-unit value falls back to 100. Half the width of a 256-pixel texture is
  // then 128 / 100 = 1.28 units; without a texture, a full-size region measures 1 unit.
  const float ppu = sprite->pixelsPerUnit > 0 && std::isfinite(sprite->pixelsPerUnit) ? sprite->pixelsPerUnit : 100.0f;
  const float texW = sprite->texture ? float(sprite->texture->width) : ppu;
  const float texH = sprite->texture ? float(sprite->texture->height) : ppu;
  return {sprite->w * texW / ppu, sprite->h * texH / ppu};
}

MaterialPtr SpriteRenderer::MakeDefaultMaterial() const {
  auto m = Material::Create("Sprites-Default", glm::vec4(1), Shading::Unlit);
  m->transparent = true;
  m->doubleSided = true;
  return m;
}

void SpriteRenderer::Submit(FrameBuilder& frame) {
  if (!sprite) return;
  const glm::vec2 half = LocalSize() * 0.5f;
  // Written as a negation so that NaN sizes are rejected too.
  if (!(half.x > 0 && half.y > 0)) return;
  const glm::mat4& model = GetTransform().LocalToWorld();
  const glm::vec3 local[4] = {{-half.x, -half.y, 0}, {-half.x, half.y, 0}, {half.x, half.y, 0}, {half.x, -half.y, 0}};
  glm::vec3 world[4];
  for (int i = 0; i < 4; ++i) world[i] = glm::vec3(model * glm::vec4(local[i], 1));

  float u0 = sprite->x, u1 = sprite->x + sprite->w;
  float v0 = sprite->y + sprite->h, v1 = sprite->y;  // texture rows run top down
  // Flipping swaps texture coordinates only; the corners stay where they are.
  if (flipX) std::swap(u0, u1);
  if (flipY) std::swap(v0, v1);
  const glm::vec2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};

  frame.BeginDynamic();
  frame.AddQuad(world, uvs, color * DrawMaterial().color);
  frame.EndDynamic(sprite->texture, glm::vec3(model[3]));
}

}  // namespace engine
