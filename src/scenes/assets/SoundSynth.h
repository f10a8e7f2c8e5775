#pragma once
// A tiny additive synthesiser for the game's sound effects: enveloped tones and filtered noise mixed into a
// float buffer, then normalised, faded at both ends and written as 16-bit mono PCM.
#include "platform/core/AudioClip.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace assets {

enum class Wave { Sine, Triangle, SoftSquare };

// One tone. Every tone fades in over `attack` and out over its last few milliseconds, so tones never click.
struct Tone {
  float start = 0.0f;   // seconds into the clip
  float length = 0.1f;  // seconds
  float freqFrom = 440.0f, freqTo = 440.0f;  // exponential glide across the whole length
  float amp = 1.0f;
  Wave wave = Wave::Sine;
  float attack = 0.004f;  // seconds
  float decay = 0.0f;     // time constant of the exponential fall, seconds; 0 holds the level
  float vibratoHz = 0.0f, vibratoDepth = 0.0f;  // depth as a share of the frequency
};

// A bell: a tone plus two quieter, faster-fading partials.
std::vector<Tone> Bell(float start, float freq, float amp, float decay, float length);

struct Noise {
  float start = 0.0f, length = 0.1f;
  float amp = 1.0f;
  float lowpassFrom = 4000.0f, lowpassTo = 4000.0f;  // one-pole low-pass, swept exponentially (Hz)
  float highpass = 0.0f;                              // one-pole high-pass (Hz), 0 for none
  float attack = 0.002f, decay = 0.0f;
  uint32_t seed = 1;
};

// The sounds added are mixed in the order they were added, when MixNext or Finish gets to them, so a
// long clip can be mixed a few sounds at a time and still come out exactly as if mixed at once.
class SynthBuffer {
 public:
  static constexpr int kSampleRate = 44100;

  explicit SynthBuffer(float seconds);

  void Add(const Tone& tone);
  void Add(const std::vector<Tone>& tones);
  void Add(const Noise& noise);

  // Mixes the sounds not mixed yet, oldest first, until at least `samples` samples have been mixed (one
  // sound at the least); true while sounds are left.
  bool MixNext(std::size_t samples);

  // Mixes whatever is left, scales the mix so its loudest sample is `peak` of full scale (kept below 0.9),
  // fades the first 3 ms and the last 8 ms, and quantises. A silent mix stays silent.
  engine::AudioClipPtr Finish(std::string name, float peak = 0.7f);

 private:
  // Envelope of a sound `t` seconds in, of `length` seconds.
  static float Envelope(float t, float length, float attack, float decay);
  void Mix(const Tone& tone);
  void Mix(const Noise& noise);
  std::size_t SamplesOf(const std::variant<Tone, Noise>& sound) const;

  std::vector<float> mix_;
  std::vector<std::variant<Tone, Noise>> queued_;
  std::size_t mixed_ = 0;  // sounds of queued_ already in mix_
};

}  // namespace assets
