/*
 * Sums 16-bit clips into an interleaved float buffer, resampling each to the output rate by linear
 * interpolation. Play, Stop and SetVolume only edit the list of sounds; Render makes them heard,
 * adding in each sound, dropping those that ended and then limiting the sum. A voice has at most
 * one live sound, while earlier ones that were cut may still be fading beside it.
 */
#include "platform/audio/SoundMixer.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Clamp01(float v) { return v > 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN reads 0

bool Playable(const AudioClip& clip) {
  // MixInto relies on this: at least one frame, or the loop wrap would divide by zero, and whole
  // frames only, so that every channel index stays inside the samples.
  return clip.channels >= 1 && clip.channels <= 8 && clip.sampleRate >= 1000 && clip.sampleRate <= 384000 &&
         !clip.samples.empty() && clip.samples.size() % std::size_t(clip.channels) == 0;
}

}  // namespace

SoundMixer::SoundMixer(Settings settings) : settings_(settings) {
  settings_.sampleRate = std::clamp(settings_.sampleRate, 1000, 384000);
  settings_.channels = std::clamp(settings_.channels, 1, 8);
  const float rate = float(settings_.sampleRate);
  // At 44100 Hz, 0.015 s is 661.5 frames, a step of about 0.0015. The lower bound of one frame
  // keeps a zero fade time from dividing by zero.
  fadeStep_ = 1.0f / std::max(1.0f, settings_.fadeSeconds * rate);
  // Exponential recovery: after releaseSeconds about 63% of the missing gain is back.
  releaseCoef_ = 1.0f - std::exp(-1.0f / std::max(1.0f, settings_.releaseSeconds * rate));
}

SoundMixer::Sound* SoundMixer::Live(ObjectId voice) {
  for (Sound& s : sounds_)
    if (!s.cut && s.voice == voice) return &s;
  return nullptr;
}

const SoundMixer::Sound* SoundMixer::Live(ObjectId voice) const {
  return const_cast<SoundMixer*>(this)->Live(voice);
}

// Only marks the sound. It stays in the list until MixInto has faded it out, and the cleared voice
// is free for a new sound at once.
void SoundMixer::Cut(Sound& sound) {
  sound.cut = true;
  sound.voice = ObjectId{};
}

void SoundMixer::Play(ObjectId voice, const AudioClipPtr& clip, bool loop, float volume) {
  // Done before the clip is checked, so a null or unusable clip still silences the voice.
  if (Sound* old = Live(voice)) Cut(*old);
  if (!clip) return;
  if (!Playable(*clip)) {
    LOG_WARN("audio clip \"{}\" cannot be played: not a usable sample format", clip->name);
    return;
  }
  Sound s;
  s.voice = voice;
  s.clip = clip;
  // A 22050 Hz clip on a 44100 Hz output steps 0.5 clip frames per output frame.
  s.step = double(clip->sampleRate) / double(settings_.sampleRate);
  s.loop = loop;
  s.gain = s.targetGain = Clamp01(volume);
  sounds_.push_back(std::move(s));
}

void SoundMixer::Stop(ObjectId voice) {
  if (Sound* s = Live(voice)) Cut(*s);
}

void SoundMixer::Release(ObjectId voice) { Stop(voice); }

void SoundMixer::SetVolume(ObjectId voice, float volume) {
  if (Sound* s = Live(voice)) s->targetGain = Clamp01(volume);
}

bool SoundMixer::IsPlaying(ObjectId voice) const { return Live(voice) != nullptr; }

bool SoundMixer::MixInto(Sound& s, float* bus, std::size_t frames) {
  const AudioClip& clip = *s.clip;
  const int inCh = clip.channels, outCh = settings_.channels;
  const std::size_t length = clip.samples.size() / std::size_t(inCh);
  constexpr float kScale = 1.0f / 32768.0f;
  for (std::size_t f = 0; f < frames; ++f) {
    if (s.position >= double(length)) {
      if (!s.loop) return false;
      // Keeps the fraction past the end so that loops stay in time: with length 100, position
      // 100.5 becomes 0.5.
      s.position = std::fmod(s.position, double(length));
    }
    if (s.cut) {
      s.fade -= fadeStep_;
      if (s.fade <= 0.0f) return false;
    }
    // min and max make the ramp land exactly on the target, so this inequality test does end it.
    if (s.gain != s.targetGain)
      s.gain = s.gain < s.targetGain ? std::min(s.targetGain, s.gain + fadeStep_)
                                     : std::max(s.targetGain, s.gain - fadeStep_);
    const auto i0 = std::size_t(s.position);
    const float frac = float(s.position - double(i0));
    std::size_t i1 = i0 + 1;
    // The last frame blends into the first when looping, which avoids a click at the seam;
    // otherwise it holds its own value.
    if (i1 >= length) i1 = s.loop ? 0 : i0;
    const float g = s.gain * s.fade * kScale;
    for (int c = 0; c < outCh; ++c) {
      // Output channels beyond the clip's repeat its last one, which is how mono reaches all of
      // them.
      const std::size_t ch = std::size_t(std::min(c, inCh - 1));
      const float a = clip.samples[i0 * std::size_t(inCh) + ch];
      const float b = clip.samples[i1 * std::size_t(inCh) + ch];
      bus[f * std::size_t(outCh) + std::size_t(c)] += g * (a + (b - a) * frac);
    }
    s.position += s.step;
  }
  return true;
}

void SoundMixer::Render(float* out, std::size_t frames) {
  const std::size_t outCh = std::size_t(settings_.channels);
  std::fill(out, out + frames * outCh, 0.0f);
  // The predicate does the mixing; erase_if calls it exactly once per sound.
  std::erase_if(sounds_, [&](Sound& s) { return !MixInto(s, out, frames); });

  // Limiter: the gain drops at once to what keeps the loudest channel at the ceiling, and comes back
  // smoothly, so a crowd of sounds is turned down together instead of being clipped.
  const float ceiling = settings_.limit ? std::clamp(settings_.ceiling, 0.1f, 1.0f) : 1.0f;
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = out + f * outCh;
    float peak = 0;
    for (std::size_t c = 0; c < outCh; ++c) {
      frame[c] *= settings_.masterGain;
      const float a = std::abs(frame[c]);
      if (a > 1.0f) ++meter_.overFullScale;
      peak = std::max(peak, a);
    }
    meter_.peakIn = std::max(meter_.peakIn, peak);
    // A peak of 1.78 with a ceiling of 0.89 asks for a gain of 0.5.
    const float wanted = settings_.limit && peak > ceiling ? ceiling / peak : 1.0f;
    limiterGain_ = wanted < limiterGain_ ? wanted : limiterGain_ + (wanted - limiterGain_) * releaseCoef_;
    for (std::size_t c = 0; c < outCh; ++c) {
      // With the limiter off the gain stays 1, and this clamp at full scale is all that bounds the
      // output.
      frame[c] = std::clamp(frame[c] * limiterGain_, -ceiling, ceiling);
      meter_.peakOut = std::max(meter_.peakOut, std::abs(frame[c]));
    }
  }
}

}  // namespace engine
