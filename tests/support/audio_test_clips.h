/*
 * Synthesises a sine clip in interleaved 16-bit samples, with the same value in every channel of a
 * frame.
 */
#pragma once
// Clips made in memory for audio tests.
#include "platform/core/AudioClip.h"

#include <cmath>
#include <memory>
#include <string>

namespace audiotest {

inline engine::AudioClipPtr Tone(std::string name, float seconds, int sampleRate = 22050, int channels = 1) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = sampleRate;
  clip->channels = channels;
  const int frames = int(seconds * float(sampleRate));
  clip->samples.resize(std::size_t(frames) * std::size_t(channels));
  // Phase steps 0.07 radians per frame whatever the rate, so pitch scales with sampleRate: about
  // 246 Hz at 22050.
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      clip->samples[std::size_t(i * channels + c)] = int16_t(8000 * std::sin(float(i) * 0.07f));
  return clip;
}

}  // namespace audiotest
