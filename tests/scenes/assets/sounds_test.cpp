#include "platform/core/Random.h"
#include "scenes/assets/BallModels.h"
#include "scenes/assets/GameSounds.h"
#include "scenes/assets/SoundSynth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>
#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace {

constexpr float kFullScale = 32767.0f;

float PeakOf(const engine::AudioClip& c, std::size_t from = 0,
             std::size_t to = std::numeric_limits<std::size_t>::max()) {
  int peak = 0;
  for (std::size_t i = from; i < std::min(to, c.samples.size()); ++i) {
    peak = std::max(peak, std::abs(int(c.samples[i])));
  }
  return float(peak) / kFullScale;
}

TEST(AssetsSoundsTest, EveryClipIsShortAudibleUnclippedAndStartsAndEndsInSilence) {
  const auto clips = assets::AllSoundClips();
  std::set<std::string> names;
  for (const auto& clip : clips) {
    ASSERT_TRUE(clip);
    SCOPED_TRACE(clip->name);
    EXPECT_TRUE(names.insert(clip->name).second) << "names are unique";
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GT(clip->LengthSeconds(), 0.1f);
    EXPECT_LT(clip->LengthSeconds(), 2.0f);
    const float peak = PeakOf(*clip);
    EXPECT_LT(peak, 0.9f);
    EXPECT_GT(peak, 0.15f);  // crowd sounds sit low in the mix, but are never lost
    // No click at either end: silent end samples and a gentle first and last half millisecond.
    EXPECT_LT(std::abs(clip->samples.front()), 0.005f * kFullScale);
    EXPECT_LT(std::abs(clip->samples.back()), 0.005f * kFullScale);
    const std::size_t edge = 22, n = clip->samples.size();
    EXPECT_LT(PeakOf(*clip, 0, edge), 0.1f);
    EXPECT_LT(PeakOf(*clip, n - edge, n), 0.1f);
  }
}

TEST(AssetsSoundsTest, TheSoundDataIsComplete) {
  for (const auto& clip : {assets::SurfaceLandClip(), assets::SlabBreakPointClip(), assets::LevelWinClip(),
                           assets::LevelFailClip(), assets::PurchaseClip(), assets::GoldCollectClip(),
                           assets::BallDeathClip(), assets::ShapeChangeClip(), assets::GoldClip(),
                           assets::DropButtonClip()}) {
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->samples.empty()) << clip->name;
  }
  const auto merge = assets::MergeClips();
  ASSERT_EQ(merge.size(), 3u);
  EXPECT_NE(merge[0]->samples, merge[1]->samples);
  EXPECT_NE(merge[1]->samples, merge[2]->samples);
  const auto slab = assets::SlabDestroyClips();
  ASSERT_EQ(slab.size(), 3u);
  EXPECT_NE(slab[0]->samples, slab[1]->samples);
  EXPECT_NE(slab[1]->samples, slab[2]->samples);
  for (int level = 1; level <= assets::BallModelCount(); ++level) {
    EXPECT_EQ(assets::BounceClips(level).size(), 3u) << level;
  }
  // Made once: later requests share the same data.
  EXPECT_EQ(assets::LevelWinClip(), assets::LevelWinClip());
  EXPECT_EQ(assets::MergeClips()[0], merge[0]);
  EXPECT_EQ(assets::BounceClips(4)[2], assets::BounceClips(4)[2]);
  EXPECT_EQ(assets::BounceClips(0)[0], assets::BounceClips(1)[0]);
}

// Zero crossings per second over the tonal part of a clip (after the first 20 ms of click): a rough pitch.
float CrossingRate(const engine::AudioClip& c) {
  int crossings = 0;
  const std::size_t from = 882, to = std::min<std::size_t>(c.samples.size(), 5292);  // 0.02 to 0.12 s
  for (std::size_t i = from + 1; i < to; ++i) crossings += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
  return float(crossings) / (float(to - from) / 44100.0f);
}

// A player hears which ball bounces: every variant of a level is at least a semitone below every variant
// of the level before, so neighbouring levels never overlap in pitch.
TEST(AssetsSoundsTest, EachBallLevelBouncesAClearStepBelowTheOneBefore) {
  const float semitone = std::pow(2.0f, 1.0f / 12.0f);
  auto range = [](int level) {
    float low = 1e9f, high = 0;
    for (const auto& clip : assets::BounceClips(level)) {
      low = std::min(low, CrossingRate(*clip));
      high = std::max(high, CrossingRate(*clip));
    }
    return std::pair{low, high};
  };
  for (int level = 1; level < assets::BallModelCount(); ++level) {
    SCOPED_TRACE(level);
    const auto [low, high] = range(level);
    const auto [nextLow, nextHigh] = range(level + 1);
    EXPECT_LT(nextHigh * semitone, low) << "level " << level + 1 << " reaches into level " << level << "'s pitch";
  }
}

// Tones of every kind the game uses: held and gliding, falling and held, with vibrato, all three waves.
const assets::Tone kTones[] = {
    {0.0f, 0.5f, 523.25f, 523.25f, 0.5f, assets::Wave::Sine, 0.002f, 0.22f},
    {0.01f, 0.15f, 1584.0f, 990.0f, 1.0f, assets::Wave::Sine, 0.002f, 0.05f},
    {0.0f, 1.05f, 1318.5f, 1318.5f, 0.28f, assets::Wave::Sine, 0.01f, 0.45f, 5.5f, 0.004f},
    {0.0f, 0.7f, 329.63f, 309.85f, 0.65f, assets::Wave::Triangle, 0.015f, 0.5f, 5.0f, 0.012f},
    {0.0f, 0.18f, 880.0f, 440.0f, 0.45f, assets::Wave::SoftSquare, 0.004f, 0.08f},
    {0.02f, 0.16f, 700.0f, 1400.0f, 0.35f, assets::Wave::Sine, 0.02f, 0.0f},
};

// The textbook formula of a tone, sample by sample with the library's functions, normalised, faded and
// quantised the way a clip is.
std::vector<int16_t> TextbookClip(const assets::Tone& tone, float seconds, float peak) {
  constexpr float kRate = 44100.0f, kPi = 3.14159265358979f;
  auto ramp = [&](float t, float width) {
    if (width <= 0.0f || t >= width) return 1.0f;
    if (t <= 0.0f) return 0.0f;
    return 0.5f - 0.5f * std::cos(kPi * t / width);
  };
  std::vector<float> mix(std::size_t(seconds * kRate), 0.0f);
  const std::size_t begin = std::size_t(tone.start * kRate), count = std::size_t(tone.length * kRate);
  double phase = 0.0;
  for (std::size_t i = 0; i < count && begin + i < mix.size(); ++i) {
    const float t = float(i) / kRate;
    float f = tone.freqFrom * std::pow(tone.freqTo / tone.freqFrom, t / tone.length);
    if (tone.vibratoDepth > 0.0f) f *= 1.0f + tone.vibratoDepth * std::sin(2.0f * kPi * tone.vibratoHz * t);
    float e = ramp(t, tone.attack) * ramp(tone.length - t, std::min(0.01f, tone.length * 0.25f));
    if (tone.decay > 0.0f) e *= std::exp(-std::max(0.0f, t - tone.attack) / tone.decay);
    const double x = phase - std::floor(phase);
    double wave = std::sin(2.0 * 3.141592653589793 * x);
    if (tone.wave == assets::Wave::Triangle) wave = x < 0.5 ? 4.0 * x - 1.0 : 3.0 - 4.0 * x;
    if (tone.wave == assets::Wave::SoftSquare) wave = std::tanh(3.0 * wave) / std::tanh(3.0);
    mix[begin + i] += tone.amp * e * float(wave);
    phase += double(f) / 44100.0;
  }
  float loudest = 0.0f;
  for (float v : mix) loudest = std::max(loudest, std::abs(v));
  std::vector<int16_t> out(mix.size());
  const std::size_t n = mix.size();
  for (std::size_t i = 0; i < n; ++i) {
    const float edge = std::min(ramp(float(i), 0.003f * kRate), ramp(float(n - 1 - i), 0.008f * kRate));
    out[i] = int16_t(std::lround(std::clamp(mix[i] * (peak / loudest) * edge, -1.0f, 1.0f) * 32767.0f));
  }
  return out;
}

TEST(AssetsSoundsTest, TonesStayWithinOneStepOfSixteenBitsOfTheTextbookFormula) {
  for (const assets::Tone& tone : kTones) {
    SCOPED_TRACE(tone.freqFrom);
    assets::SynthBuffer buffer(1.2f);
    buffer.Add(tone);
    const auto clip = buffer.Finish("tone", 0.85f);
    const std::vector<int16_t> reference = TextbookClip(tone, 1.2f, 0.85f);
    ASSERT_EQ(clip->samples.size(), reference.size());
    int worst = 0;
    for (std::size_t i = 0; i < reference.size(); ++i) worst = std::max(worst, std::abs(clip->samples[i] - reference[i]));
    EXPECT_LE(worst, 1);
  }
}

TEST(AssetsSoundsTest, AClipMixedAFewSoundsAtATimeIsTheClipMixedAtOnce) {
  auto score = [] {
    assets::SynthBuffer b(1.2f);
    for (const assets::Tone& tone : kTones) b.Add(tone);
    b.Add(assets::Noise{0.1f, 0.3f, 0.5f, 3000.0f, 500.0f, 150.0f, 0.03f, 0.08f, 91});
    b.Add(assets::Bell(0.4f, 987.77f, 0.5f, 0.1f, 0.2f));
    return b;
  };
  const auto whole = score().Finish("whole");
  for (std::size_t samples : {std::size_t(0), std::size_t(1), std::size_t(20000), std::size_t(60000)}) {
    SCOPED_TRACE(samples);
    assets::SynthBuffer b = score();
    int pieces = 1;
    while (b.MixNext(samples)) ++pieces;
    EXPECT_EQ(b.Finish("whole")->samples, whole->samples);
    if (samples <= 1) {
      EXPECT_EQ(pieces, 10) << "one sound a piece";
    }
  }
}

TEST(AssetsSoundsTest, SynthesisLeavesTheSharedRandomSequenceAlone) {
  engine::Random before = engine::Random::Shared();
  assets::SynthBuffer buffer(0.1f);
  buffer.Add(assets::Noise{0.0f, 0.1f, 1.0f, 3000.0f, 500.0f, 100.0f, 0.002f, 0.05f, 7});
  buffer.Finish("noise");
  EXPECT_EQ(engine::Random::Shared().NextUInt(), before.NextUInt());
}

TEST(AssetsSoundsTest, SilentOrMalformedNotesGiveASilentValidClip) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  assets::SynthBuffer buffer(0.05f);
  buffer.Add(assets::Tone{nan, nan, nan, nan, 1.0f});
  buffer.Add(assets::Tone{0.0f, -1.0f});
  buffer.Add(assets::Tone{10.0f, 1.0f});  // starts after the clip ends
  const auto clip = buffer.Finish("silent", nan);
  ASSERT_EQ(clip->samples.size(), 2205u);
  EXPECT_EQ(PeakOf(*clip), 0.0f);
}

}  // namespace
