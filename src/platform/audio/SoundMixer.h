#pragma once
// The game's mixer, the same offline and on a device: every voice is summed in float, a sound cut off
// (by a new play on its voice, a stop or the voice's release at a scene change) fades out over a few
// milliseconds instead of stopping mid-wave, volume changes ramp, and a limiter keeps the sum under
// `ceiling` however many sounds play at once. Not thread-safe: the device backend locks around it.
#include "platform/core/AudioClip.h"
#include "platform/core/Object.h"

#include <cstddef>
#include <vector>

namespace engine {

class SoundMixer {
 public:
  struct Settings {
    int sampleRate = 44100;
    int channels = 2;            // interleaved output channels; mono clips go to all of them
    float masterGain = 1.0f;     // applied to the sum before the limiter
    float ceiling = 0.89f;       // -1 dBFS: the output never goes above it
    float releaseSeconds = 0.2f; // how fast the limiter lets the gain come back
    float fadeSeconds = 0.015f;  // fade of a cut sound and ramp of a volume change
    bool limit = true;           // false: a bare sum clamped at full scale (for comparison)
  };
  // What the limiter saw since the mixer was made.
  struct Meter {
    float peakIn = 0;               // loudest sample of the sum before the limiter
    std::size_t overFullScale = 0;  // samples of the sum beyond full scale (what a plain sum would clip)
    float peakOut = 0;
  };

  explicit SoundMixer(Settings settings);

  // Starts `clip` on `voice` from its beginning; what the voice played fades out. Volume 0..1.
  void Play(ObjectId voice, const AudioClipPtr& clip, bool loop, float volume);
  void Stop(ObjectId voice);  // fades out
  void SetVolume(ObjectId voice, float volume);
  bool IsPlaying(ObjectId voice) const;
  void Release(ObjectId voice);  // fades out and forgets the voice
  // Sounds still audible, fading ones included.
  std::size_t ActiveSounds() const { return sounds_.size(); }

  // Mixes the next `frames` frames into `out` (frames × channels floats, overwritten).
  void Render(float* out, std::size_t frames);

  const Settings& GetSettings() const { return settings_; }
  const Meter& GetMeter() const { return meter_; }

 private:
  struct Sound {
    ObjectId voice;  // empty once cut off: only its fade is left
    AudioClipPtr clip;
    double position = 0;  // in clip frames
    double step = 1;      // clip frames per output frame
    bool loop = false;
    float gain = 1, targetGain = 1;
    float fade = 1;  // 1 playing, falling to 0 once cut
    bool cut = false;
  };
  Sound* Live(ObjectId voice);
  const Sound* Live(ObjectId voice) const;
  void Cut(Sound& sound);
  // Adds one sound into the float bus; false when it has ended.
  bool MixInto(Sound& sound, float* bus, std::size_t frames);

  Settings settings_;
  float fadeStep_;     // per output frame
  float releaseCoef_;  // limiter gain recovery per frame
  float limiterGain_ = 1;
  std::vector<Sound> sounds_;
  std::vector<float> bus_;
  Meter meter_;
};

}  // namespace engine
