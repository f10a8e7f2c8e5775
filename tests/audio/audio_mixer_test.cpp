// The game's mixer: a sound that is cut off (by a new play on its source, a stop, the source's end at a scene
// change, or a mute) fades out over 10-20 ms instead of stopping mid-wave, and the limiter keeps any crowd of
// sounds under the ceiling while leaving a single sound untouched.
#include "platform/audio/SoundMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int kRate = 44100;

// A held level (the worst case for a click: any stop is a full step), `seconds` long.
AudioClipPtr Held(float level, float seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "held";
  clip->sampleRate = kRate;
  clip->samples.assign(std::size_t(seconds * kRate), int16_t(std::lround(level * 32767.0f)));
  return clip;
}

SoundMixer Mono() {
  SoundMixer::Settings s;
  s.sampleRate = kRate;
  s.channels = 1;
  return SoundMixer(s);
}

std::vector<float> Render(SoundMixer& mixer, float seconds) {
  std::vector<float> out(std::size_t(seconds * kRate));
  mixer.Render(out.data(), out.size());
  return out;
}

float LargestStep(const std::vector<float>& a, const std::vector<float>& b) {
  std::vector<float> all = a;
  all.insert(all.end(), b.begin(), b.end());
  float step = 0;
  for (std::size_t i = 1; i < all.size(); ++i) step = std::max(step, std::abs(all[i] - all[i - 1]));
  return step;
}

TEST(SoundMixer, ACutSoundFadesOutOverTenToTwentyMilliseconds) {
  const ObjectId voice{7, 1};
  const AudioClipPtr quiet = Held(0.0f, 1.0f);
  struct Case {
    const char* what;
    std::function<void(SoundMixer&)> cut;
  };
  const Case cases[] = {
      {"a new play on the source", [&](SoundMixer& m) { m.Play(voice, quiet, false, 1.0f); }},
      {"a stop", [&](SoundMixer& m) { m.Stop(voice); }},
      {"the source's end (scene change)", [&](SoundMixer& m) { m.Release(voice); }},
      {"a mute", [&](SoundMixer& m) { m.SetVolume(voice, 0.0f); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SoundMixer mixer = Mono();
    mixer.Play(voice, Held(0.7f, 1.0f), false, 1.0f);
    const std::vector<float> before = Render(mixer, 0.1f);
    ASSERT_NEAR(before.back(), 0.7f, 1e-3f);
    c.cut(mixer);
    const std::vector<float> after = Render(mixer, 0.05f);
    EXPECT_LT(LargestStep(before, after), 0.7f / 400.0f) << "no step: a ramp of more than 9 ms";
    EXPECT_GT(after[std::size_t(0.009f * kRate)], 0.05f) << "still fading at 9 ms";
    EXPECT_LT(std::abs(after[std::size_t(0.021f * kRate)]), 1e-6f) << "silent by 21 ms";
  }
}

TEST(SoundMixer, TheLimiterHoldsACrowdUnderTheCeilingAndLeavesASoundAloneUntouched) {
  SoundMixer alone = Mono();
  alone.Play(ObjectId{1, 1}, Held(0.7f, 0.2f), false, 1.0f);
  const std::vector<float> one = Render(alone, 0.1f);
  EXPECT_NEAR(*std::max_element(one.begin(), one.end()), 0.7f, 1e-3f);

  SoundMixer crowd = Mono();
  for (uint32_t i = 1; i <= 40; ++i) crowd.Play(ObjectId{i, 1}, Held(0.7f, 0.2f), false, 1.0f);
  const std::vector<float> all = Render(crowd, 0.3f);
  const float ceiling = crowd.GetSettings().ceiling;
  for (float v : all) ASSERT_LE(std::abs(v), ceiling);
  EXPECT_NEAR(crowd.GetMeter().peakIn, 28.0f, 0.01f) << "40 sounds at 0.7 summed";
  EXPECT_GT(crowd.GetMeter().overFullScale, 0u);
  EXPECT_EQ(crowd.ActiveSounds(), 0u) << "every sound ended and was let go";
}

}  // namespace
