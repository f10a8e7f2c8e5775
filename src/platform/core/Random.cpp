#include "platform/core/Random.h"

#include "platform/core/Runtime.h"

namespace engine {

void Random::InitState(uint32_t seed) {
  // Spread the seed over the four words with the Mersenne-Twister initialiser; never all zero.
  s_[0] = seed;
  for (int i = 1; i < 4; ++i) s_[i] = 1812433253u * (s_[i - 1] ^ (s_[i - 1] >> 30)) + uint32_t(i);
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::NextUInt() {
  uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
  return s_[3];
}

float Random::Value() { return float(NextUInt() & 0x7FFFFFu) / float(0x7FFFFFu); }

float Random::Range(float a, float b) {
  float t = Value();
  return t >= 1.0f ? b : a + (b - a) * t;
}

int32_t Random::Range(int32_t a, int32_t b) {
  if (a >= b) return a;
  uint32_t span = uint32_t(int64_t(b) - int64_t(a));
  return int32_t(int64_t(a) + int64_t(NextUInt() % span));
}

Random& Random::Shared() {
  if (Runtime* rt = Runtime::TryCurrent()) return rt->SharedRandom();
  static Random fallback;
  return fallback;
}

}  // namespace engine
