#pragma once
// Collision layers by name: 32 layers, "Default" is layer 0. The game registers the names it needs.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  // The layer of that name, or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // Gives the name a layer (the first free one) when it has none; returns the layer, or -1 when all are taken.
  static int Register(std::string_view name);
  // Mask with the bits of the named layers; unknown names add nothing.
  static uint32_t Mask(std::initializer_list<std::string_view> names);
  static constexpr uint32_t kEverything = 0xFFFFFFFFu;
};

}  // namespace engine
