#include "platform/core/Gradient.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {
namespace {

float CleanTime(float t) { return std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f); }

template <typename Key>
void CleanAndSort(std::vector<Key>& keys) {
  for (auto& k : keys) {
    if (std::isnan(k.time)) LOG_WARN("Gradient: key with time {} treated as {}", k.time, CleanTime(k.time));
    k.time = CleanTime(k.time);
  }
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Linear blend of the keyed values around t; `value` reads a key's value.
template <typename Key, typename Value, typename Read>
Value Sample(const std::vector<Key>& keys, float t, Value fallback, Read value) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return value(keys.front());
  if (t >= keys.back().time) return value(keys.back());
  // keys[i].time <= t < keys[i + 1].time, so the span is never zero.
  std::size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  const float u = (t - a.time) / (b.time - a.time);
  return value(a) + (value(b) - value(a)) * u;
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::Between(const glm::vec4& from, const glm::vec4& to) {
  return Gradient({{glm::vec3(from), 0.0f}, {glm::vec3(to), 1.0f}}, {{from.w, 0.0f}, {to.w, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  CleanAndSort(colorKeys);
  CleanAndSort(alphaKeys);
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

glm::vec4 Gradient::Evaluate(float t) const {
  t = CleanTime(t);
  const glm::vec3 rgb =
      Sample(colorKeys_, t, glm::vec3(1.0f), [](const GradientColorKey& k) { return k.color; });
  const float a = Sample(alphaKeys_, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return {rgb, a};
}

}  // namespace engine
