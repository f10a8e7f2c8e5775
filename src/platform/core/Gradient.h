#pragma once
// A colour gradient over 0..1: colour keys and alpha keys, each blended linearly between its neighbours.
//
// Colour and alpha are keyed separately, so a fade can be changed without touching the hue ramp. Before the
// first key a channel holds the first key's value, after the last key the last key's value. With no colour keys
// the colour is white; with no alpha keys the alpha is 1.
#include "platform/core/MathUtil.h"

#include <vector>

namespace engine {

struct GradientColorKey {
  glm::vec3 color{1.0f};
  float time = 0.0f;  // 0..1
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;  // 0..1
};

class Gradient {
 public:
  Gradient() = default;  // plain opaque white
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  // A two-key blend from `from` at 0 to `to` at 1, alpha included.
  static Gradient Between(const glm::vec4& from, const glm::vec4& to);

  // Key times are clamped to 0..1 (NaN counts as 0, with a warning) and the keys sorted by time; keys that share a
  // time keep their given order, so such a pair makes a hard step.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

  // RGBA at `t`, clamped to 0..1 (NaN counts as 0).
  glm::vec4 Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
