#include "scenes/assets/Palette.h"

namespace assets {

std::shared_ptr<const engine::Gradient> SlabColorGradient() {
  static const auto gradient = std::make_shared<const engine::Gradient>(
      std::vector<engine::GradientColorKey>{
          {{0.25f, 0.45f, 0.98f}, 0.0f}, {{0.62f, 0.42f, 0.96f}, 0.5f}, {{1.0f, 0.58f, 0.80f}, 1.0f}},
      std::vector<engine::GradientAlphaKey>{{1.0f, 0.0f}});
  return gradient;
}

std::shared_ptr<const engine::Gradient> CurrencySlabColorGradient() {
  static const auto gradient = std::make_shared<const engine::Gradient>(
      std::vector<engine::GradientColorKey>{{{1.0f, 0.85f, 0.22f}, 0.0f}, {{0.88f, 0.52f, 0.10f}, 1.0f}},
      std::vector<engine::GradientAlphaKey>{{1.0f, 0.0f}});
  return gradient;
}

glm::vec4 CoinColor() { return {1.0f, 0.78f, 0.16f, 1.0f}; }
glm::vec4 PoleColor() { return {0.95f, 0.93f, 0.90f, 1.0f}; }
glm::vec4 LastPlatformColor() { return {0.36f, 0.86f, 0.50f, 1.0f}; }
glm::vec4 FunnelColor() { return {0.42f, 0.82f, 0.86f, 1.0f}; }

}  // namespace assets
