#pragma once
// Measures of a rendered mono mix: peak, clipped bursts and loudness (ITU-R BS.1770 K-weighting, in LUFS).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace mixmeter {

inline float Peak(const std::vector<float>& x) {
  float p = 0;
  for (float v : x) p = std::max(p, std::abs(v));
  return p;
}

// Runs of samples at or beyond `level`, runs closer than `gapSeconds` counted as one burst.
inline int Bursts(const std::vector<float>& x, int rate, float level = 1.0f, float gapSeconds = 0.05f) {
  int bursts = 0;
  std::ptrdiff_t last = -1000000000;
  const auto gap = std::ptrdiff_t(gapSeconds * float(rate));
  for (std::size_t i = 0; i < x.size(); ++i) {
    if (std::abs(x[i]) < level) continue;
    if (std::ptrdiff_t(i) - last > gap) ++bursts;
    last = std::ptrdiff_t(i);
  }
  return bursts;
}

// The K-weighted signal (the two filters of BS.1770, made for `rate`).
inline std::vector<double> KWeighted(const std::vector<float>& x, int rate) {
  struct Biquad {
    double b0, b1, b2, a1, a2, z1 = 0, z2 = 0;
    double Run(double in) {
      const double out = b0 * in + z1;
      z1 = b1 * in - a1 * out + z2;
      z2 = b2 * in - a2 * out;
      return out;
    }
  };
  const double pi = 3.14159265358979323846;
  double K = std::tan(pi * 1681.974450955533 / rate), Q = 0.7071752369554196;
  const double Vh = std::pow(10.0, 3.999843853973347 / 20.0), Vb = std::pow(Vh, 0.4996667741545416);
  double a0 = 1 + K / Q + K * K;
  Biquad shelf{(Vh + Vb * K / Q + K * K) / a0, 2 * (K * K - Vh) / a0, (Vh - Vb * K / Q + K * K) / a0,
               2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
  K = std::tan(pi * 38.13547087602444 / rate);
  Q = 0.5003270373238773;
  a0 = 1 + K / Q + K * K;
  Biquad highpass{1, -2, 1, 2 * (K * K - 1) / a0, (1 - K / Q + K * K) / a0};
  std::vector<double> y(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) y[i] = highpass.Run(shelf.Run(x[i]));
  return y;
}

inline double Lufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0; }

// Loudness of the 400 ms blocks (75 % overlap): the loudest block (momentary maximum) and the gated
// integrated loudness.
struct Loudness {
  double momentaryMax = -200;
  double integrated = -200;
};

inline Loudness Measure(const std::vector<float>& x, int rate) {
  const std::vector<double> y = KWeighted(x, rate);
  const auto block = std::size_t(0.4 * rate), hop = block / 4;
  std::vector<double> blocks;
  for (std::size_t s = 0; s + block <= y.size(); s += hop) {
    double sum = 0;
    for (std::size_t i = s; i < s + block; ++i) sum += y[i] * y[i];
    blocks.push_back(sum / double(block));
  }
  Loudness l;
  for (double b : blocks) l.momentaryMax = std::max(l.momentaryMax, Lufs(b));
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int n = 0;
    for (double b : blocks)
      if (Lufs(b) > gate) sum += b, ++n;
    return n ? sum / n : 0.0;
  };
  const double relative = Lufs(gatedMean(-70.0)) - 10.0;
  l.integrated = Lufs(gatedMean(std::max(-70.0, relative)));
  return l;
}

// A 16-bit mono WAV of the mix (for listening, or measuring with sox).
inline void WriteWav(const std::string& path, const std::vector<float>& x, int rate) {
  std::ofstream f(path, std::ios::binary);
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xff));
  };
  const auto data = uint32_t(x.size() * 2);
  f.write("RIFF", 4);
  put(36 + data, 4);
  f.write("WAVEfmt ", 8);
  put(16, 4), put(1, 2), put(1, 2), put(uint32_t(rate), 4), put(uint32_t(rate * 2), 4), put(2, 2), put(16, 2);
  f.write("data", 4);
  put(data, 4);
  for (float v : x) put(uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))), 2);
}

}  // namespace mixmeter
