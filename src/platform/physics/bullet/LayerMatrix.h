#pragma once
// Which collision layers meet which: everything meets everything until told otherwise.
#include <cstdint>

namespace engine::bullet {

class LayerMatrix {
 public:
  LayerMatrix() {
    for (auto& m : masks_) m = 0xFFFFFFFFu;
  }
  static bool Valid(int layer) { return layer >= 0 && layer < 32; }
  void SetIgnore(int a, int b, bool ignore) {
    if (ignore) {
      masks_[a] &= ~(1u << b);
      masks_[b] &= ~(1u << a);
    } else {
      masks_[a] |= 1u << b;
      masks_[b] |= 1u << a;
    }
  }
  bool Collides(int a, int b) const { return Valid(a) && Valid(b) && (masks_[a] >> b & 1u); }
  // Layers that layer `a` meets (0 for an out-of-range layer).
  uint32_t MaskOf(int a) const { return Valid(a) ? masks_[a] : 0; }

 private:
  uint32_t masks_[32];
};

}  // namespace engine::bullet
