#pragma once
// Sound data in memory: 16-bit PCM, interleaved channels.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;
  float LengthSeconds() const {
    return sampleRate > 0 && channels > 0 ? float(samples.size()) / float(sampleRate * channels) : 0.0f;
  }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
