#pragma once
// The game's shared colours and the two slab gradients.
#include "platform/core/Gradient.h"

#include <memory>

namespace assets {

// Plain, neutral and damage slabs' gradient: full hit points at 0 (deep blue), nearly broken at 1 (pink).
std::shared_ptr<const engine::Gradient> SlabColorGradient();
// Golden slabs' gradient: bright gold at 0 darkening to amber at 1.
std::shared_ptr<const engine::Gradient> CurrencySlabColorGradient();

// Gold of coins and coin icons.
glm::vec4 CoinColor();
// The centre pole, the last platform and the funnels.
glm::vec4 PoleColor();
glm::vec4 LastPlatformColor();
glm::vec4 FunnelColor();

}  // namespace assets
