#pragma once
// The shared pseudo-random generator (xorshift128, 32-bit seed): deterministic for a given seed on every platform.
#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(uint32_t seed = 0x2545F491u) { InitState(seed); }

  void InitState(uint32_t seed);
  uint32_t NextUInt();
  // Uniform in [0, 1], both ends included.
  float Value();
  // Float between a and b, both ends included (a may exceed b).
  float Range(float a, float b);
  // Whole number from a included to b excluded; a >= b returns a.
  int32_t Range(int32_t a, int32_t b);

  // The generator the game shares (owned by the running Runtime; a fallback instance when none runs).
  static Random& Shared();

 private:
  uint32_t s_[4];
};

}  // namespace engine
