#include "scenes/assets/SoundSynth.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <variant>

namespace assets {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr float kPi = std::numbers::pi_v<float>;

float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

std::size_t SampleIndex(float seconds) {
  const float s = std::max(0.0f, Finite(seconds, 0.0f)) * float(SynthBuffer::kSampleRate);
  return static_cast<std::size_t>(std::min(s, 1.0e8f));
}

// sin(2 pi x) for x in 0..1, within 1e-9 (a Taylor series to the 13th power over a quarter turn): the
// oscillators' sine a few times faster than the library's, and far below what 16 bits can show.
double SineOfTurn(double x) {
  double y = x - 0.5;  // sin(2 pi x) = -sin(2 pi y), y in -0.5 .. 0.5
  if (y > 0.25) y = 0.5 - y;
  if (y < -0.25) y = -0.5 - y;
  const double a = kTwoPi * y, a2 = a * a;
  const double series =
      1.0 - a2 / 6.0 *
                (1.0 - a2 / 20.0 *
                           (1.0 - a2 / 42.0 * (1.0 - a2 / 72.0 * (1.0 - a2 / 110.0 * (1.0 - a2 / 156.0)))));
  return -a * series;
}

float Oscillator(Wave wave, double phase) {
  const double x = phase - std::floor(phase);  // 0..1
  switch (wave) {
    case Wave::Sine:
      return float(SineOfTurn(x));
    case Wave::Triangle:
      return float(x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x);
    case Wave::SoftSquare:
      // A rounded square: bright but without the harsh edges of a true one.
      return float(std::tanh(3.0 * SineOfTurn(x)) / std::tanh(3.0));
  }
  return 0.0f;
}

// Raised-cosine ramp from 0 to 1 over `width`.
float Ramp(float t, float width) {
  if (width <= 0.0f || t >= width) return 1.0f;
  if (t <= 0.0f) return 0.0f;
  return 0.5f - 0.5f * std::cos(kPi * t / width);
}

}  // namespace

std::vector<Tone> Bell(float start, float freq, float amp, float decay, float length) {
  return {
      {start, length, freq, freq, amp, Wave::Sine, 0.002f, decay},
      {start, length, freq * 2.0f, freq * 2.0f, amp * 0.3f, Wave::Sine, 0.002f, decay * 0.5f},
      {start, length, freq * 3.01f, freq * 3.01f, amp * 0.12f, Wave::Sine, 0.002f, decay * 0.3f},
  };
}

SynthBuffer::SynthBuffer(float seconds) : mix_(SampleIndex(seconds), 0.0f) {}

float SynthBuffer::Envelope(float t, float length, float attack, float decay) {
  const float release = std::min(0.01f, length * 0.25f);
  float e = Ramp(t, attack) * Ramp(length - t, release);
  if (decay > 0.0f) e *= std::exp(-std::max(0.0f, t - attack) / decay);
  return e;
}

void SynthBuffer::Mix(const Tone& tone) {
  const float length = std::max(0.0f, Finite(tone.length, 0.0f));
  const std::size_t begin = SampleIndex(tone.start);
  const std::size_t count = SampleIndex(length);
  const float f0 = std::max(1.0f, Finite(tone.freqFrom, 440.0f));
  const float f1 = std::max(1.0f, Finite(tone.freqTo, f0));
  const float release = std::min(0.01f, length * 0.25f);
  // The glide f0 * (f1 / f0)^(t / length) and the fall exp(-(t - attack) / decay) as running products in
  // double, one multiplication a sample instead of a pow and an exp (they stay within 1e-12 of the direct
  // formulas over the longest clip).
  const bool glide = f1 != f0 && length > 0.0f;
  const double glideStep = glide ? std::pow(double(f1) / double(f0), 1.0 / (double(length) * kSampleRate)) : 1.0;
  double glideFactor = 1.0;
  const bool decays = tone.decay > 0.0f;
  const double fallStep = decays ? std::exp(-1.0 / (double(tone.decay) * kSampleRate)) : 1.0;
  double fall = -1.0;  // set at the first sample past the attack
  double phase = 0.0;
  for (std::size_t i = 0; i < count && begin + i < mix_.size(); ++i) {
    const float t = float(i) / float(kSampleRate);
    float f = glide ? float(double(f0) * glideFactor) : f0;
    glideFactor *= glideStep;
    if (tone.vibratoDepth > 0.0f) {
      const double turns = double(tone.vibratoHz) * double(t);
      f *= 1.0f + tone.vibratoDepth * float(SineOfTurn(turns - std::floor(turns)));
    }
    float e = Ramp(t, tone.attack) * Ramp(length - t, release);
    if (decays) {
      if (t <= tone.attack) {
        // exp(0): still rising
      } else if (fall < 0.0) {
        fall = std::exp(-double(t - tone.attack) / double(tone.decay));
        e *= float(fall);
      } else {
        fall *= fallStep;
        e *= float(fall);
      }
    }
    mix_[begin + i] += tone.amp * e * Oscillator(tone.wave, phase);
    phase += double(f) / kSampleRate;
  }
}

void SynthBuffer::Add(const Tone& tone) { queued_.emplace_back(tone); }

void SynthBuffer::Add(const std::vector<Tone>& tones) {
  for (const auto& t : tones) Add(t);
}

void SynthBuffer::Add(const Noise& noise) { queued_.emplace_back(noise); }

std::size_t SynthBuffer::SamplesOf(const std::variant<Tone, Noise>& sound) const {
  return std::visit(
      [&](const auto& s) {
        const std::size_t begin = SampleIndex(s.start);
        const std::size_t count = SampleIndex(std::max(0.0f, Finite(s.length, 0.0f)));
        return begin >= mix_.size() ? std::size_t(0) : std::min(count, mix_.size() - begin);
      },
      sound);
}

bool SynthBuffer::MixNext(std::size_t samples) {
  std::size_t done = 0;
  while (mixed_ < queued_.size()) {
    const auto& sound = queued_[mixed_++];
    std::visit([this](const auto& s) { Mix(s); }, sound);
    done += SamplesOf(sound);
    if (done >= samples) break;
  }
  return mixed_ < queued_.size();
}

void SynthBuffer::Mix(const Noise& noise) {
  engine::Random random(noise.seed);  // a private generator: sound making never touches the game's draws
  const float length = std::max(0.0f, Finite(noise.length, 0.0f));
  const std::size_t begin = SampleIndex(noise.start);
  const std::size_t count = SampleIndex(length);
  const float lp0 = std::clamp(Finite(noise.lowpassFrom, 4000.0f), 20.0f, 20000.0f);
  const float lp1 = std::clamp(Finite(noise.lowpassTo, lp0), 20.0f, 20000.0f);
  const float hpCoef =
      noise.highpass > 0.0f ? 1.0f - std::exp(-2.0f * kPi * noise.highpass / float(kSampleRate)) : 0.0f;
  float low = 0.0f, lowest = 0.0f;
  const float fixedLpCoef = 1.0f - std::exp(-2.0f * kPi * lp0 / float(kSampleRate));
  for (std::size_t i = 0; i < count && begin + i < mix_.size(); ++i) {
    const float t = float(i) / float(kSampleRate);
    const float u = length > 0.0f ? t / length : 0.0f;
    // pow(1, u) is exactly 1: a fixed cutoff needs no pow or exp a sample.
    const float lpCoef =
        lp1 == lp0 ? fixedLpCoef : 1.0f - std::exp(-2.0f * kPi * (lp0 * std::pow(lp1 / lp0, u)) / float(kSampleRate));
    low += lpCoef * (random.Range(-1.0f, 1.0f) - low);
    lowest += hpCoef * (low - lowest);  // what the high-pass removes
    const float sample = low - lowest;
    mix_[begin + i] += noise.amp * Envelope(t, length, noise.attack, noise.decay) * sample;
  }
}

engine::AudioClipPtr SynthBuffer::Finish(std::string name, float peak) {
  while (MixNext(mix_.size() + 1)) {
  }
  peak = std::clamp(Finite(peak, 0.7f), 0.0f, 0.85f);
  float loudest = 0.0f;
  for (float s : mix_) loudest = std::max(loudest, std::abs(Finite(s, 0.0f)));
  const float gain = loudest > 0.0f ? peak / loudest : 0.0f;

  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = kSampleRate;
  clip->channels = 1;
  clip->samples.resize(mix_.size());
  const float fadeIn = 0.003f * kSampleRate, fadeOut = 0.008f * kSampleRate;
  const std::size_t n = mix_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Both fades reach exactly 0 at the first and the last sample.
    const float edge = std::min(Ramp(float(i), fadeIn), Ramp(float(n - 1 - i), fadeOut));
    const float v = std::clamp(Finite(mix_[i], 0.0f) * gain * edge, -1.0f, 1.0f);
    clip->samples[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
  }
  return clip;
}

}  // namespace assets
