#include "scenes/assets/GameSounds.h"

#include "platform/core/Log.h"
#include "scenes/assets/AssetCache.h"
#include "scenes/assets/BallModels.h"
#include "scenes/assets/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace assets {
namespace {

// Note frequencies (Hz).
constexpr float kE4 = 329.63f, kF4 = 349.23f, kFs4 = 369.99f, kG4 = 392.0f;
constexpr float kC5 = 523.25f, kE5 = 659.25f, kG5 = 783.99f, kB5 = 987.77f;
constexpr float kC6 = 1046.5f, kE6 = 1318.5f, kG6 = 1567.98f, kA6 = 1760.0f, kB6 = 1975.53f, kC7 = 2093.0f,
                kE7 = 2637.02f;

// Peak level of each kind of clip: the mix's balance. Sounds that come in crowds (bounces, breaks, rows,
// coins) sit well below the moments that reward the player, so a smash down the tower stays under the win
// jingle and a full table bouncing at once leaves the limiter little to do.
constexpr float kRewardPeak = 0.85f;   // level won
constexpr float kMomentPeak = 0.6f;    // lost, bought, merged, dropped, landed
constexpr float kBallNewsPeak = 0.5f;  // a ball dies or drops a level: heard over the bounces
constexpr float kClickPeak = 0.4f;     // a button
constexpr float kCrowdPeak = 0.27f;    // bounces, slab breaks, rows released, flying coins

// Each ball level bounces a whole tone below the one before; the three variants of a level stay within a
// quarter tone, so neighbouring levels never overlap and a player hears which ball is bouncing.
constexpr float kBounceLevelStep = 2.0f;                        // semitones
constexpr float kBounceVariants[] = {0.0f, 0.25f, -0.25f};      // semitones

engine::AudioClipPtr Bounce(int level, int variant) {
  const float semitones = -kBounceLevelStep * float(level - 1) + kBounceVariants[variant];
  const float f = 990.0f * std::pow(2.0f, semitones / 12.0f);
  SynthBuffer b(0.17f);
  b.Add(Tone{0.0f, 0.15f, f * 1.6f, f, 1.0f, Wave::Sine, 0.002f, 0.05f});
  b.Add(Tone{0.0f, 0.08f, f * 3.2f, f * 2.0f, 0.22f, Wave::Triangle, 0.002f, 0.025f});
  b.Add(Noise{0.0f, 0.015f, 0.25f, 3500.0f, 1500.0f, 300.0f, 0.001f, 0.004f, uint32_t(11 + variant)});
  return b.Finish("Bounce_" + std::to_string(level) + "_" + std::to_string(variant + 1), kCrowdPeak);
}

engine::AudioClipPtr MakeSurfaceLand() {
  SynthBuffer b(0.55f);
  b.Add(Tone{0.0f, 0.28f, 150.0f, 70.0f, 1.0f, Wave::Sine, 0.003f, 0.08f});
  b.Add(Noise{0.0f, 0.08f, 0.35f, 900.0f, 300.0f, 0.0f, 0.002f, 0.025f, 21});
  b.Add(Bell(0.03f, kG6, 0.35f, 0.12f, 0.35f));
  b.Add(Bell(0.1f, kC7, 0.3f, 0.15f, 0.42f));
  return b.Finish("SurfaceLand", kMomentPeak);
}

engine::AudioClipPtr MakeSlabBreakPoint() {
  SynthBuffer b(0.24f);
  b.Add(Noise{0.0f, 0.22f, 0.7f, 500.0f, 4500.0f, 200.0f, 0.07f, 0.08f, 31});
  b.Add(Tone{0.02f, 0.16f, 700.0f, 1400.0f, 0.35f, Wave::Sine, 0.02f, 0.06f});
  return b.Finish("Slab_Break_Point_Sound", kCrowdPeak);
}

engine::AudioClipPtr MakeLevelWin() {
  SynthBuffer b(1.5f);
  const float notes[] = {kC5, kE5, kG5, kC6};
  for (int i = 0; i < 4; ++i) b.Add(Bell(0.1f * float(i), notes[i], 0.5f, 0.22f, 0.5f));
  for (float f : {kC6, kE6, kG6}) {
    b.Add(Tone{0.42f, 1.05f, f, f, 0.28f, Wave::Sine, 0.01f, 0.45f, 5.5f, 0.004f});
    b.Add(Tone{0.42f, 1.05f, f * 2.0f, f * 2.0f, 0.06f, Wave::Sine, 0.01f, 0.25f});
  }
  return b.Finish("LevelWinSound", kRewardPeak);
}

engine::AudioClipPtr MakeLevelFail() {
  SynthBuffer b(1.4f);
  const float notes[] = {kG4, kFs4, kF4};
  for (int i = 0; i < 3; ++i) {
    b.Add(Tone{0.22f * float(i), 0.24f, notes[i], notes[i] * 0.99f, 0.6f, Wave::Triangle, 0.015f, 0.25f});
  }
  b.Add(Tone{0.66f, 0.7f, kE4, kE4 * 0.94f, 0.65f, Wave::Triangle, 0.015f, 0.5f, 5.0f, 0.012f});
  return b.Finish("LevelFailSound", kMomentPeak);
}

engine::AudioClipPtr MakePurchase() {
  SynthBuffer b(0.48f);
  b.Add(Noise{0.0f, 0.03f, 0.5f, 6000.0f, 3000.0f, 1200.0f, 0.001f, 0.008f, 41});
  b.Add(Bell(0.02f, kE6, 0.5f, 0.1f, 0.25f));
  b.Add(Bell(0.09f, kA6, 0.5f, 0.16f, 0.38f));
  return b.Finish("PurchaseSound", kMomentPeak);
}

engine::AudioClipPtr MakeGoldCollect() {
  SynthBuffer b(0.38f);
  b.Add(Bell(0.0f, kB5, 0.5f, 0.1f, 0.2f));
  b.Add(Bell(0.07f, kE6, 0.55f, 0.14f, 0.3f));
  return b.Finish("GoldCollectSound", kMomentPeak);
}

engine::AudioClipPtr MakeMerge(int variant) {
  const float lift[] = {1.0f, 1.09f, 1.17f};
  const float bell[] = {kA6, kB6, kC7};
  SynthBuffer b(0.38f);
  b.Add(Noise{0.0f, 0.02f, 0.3f, 2500.0f, 1200.0f, 200.0f, 0.001f, 0.006f, uint32_t(51 + variant)});
  b.Add(Tone{0.0f, 0.16f, 300.0f * lift[variant], 900.0f * lift[variant], 0.8f, Wave::Sine, 0.004f, 0.1f});
  b.Add(Bell(0.08f, bell[variant], 0.35f, 0.12f, 0.28f));
  return b.Finish("MergeSound_" + std::to_string(variant + 1), kMomentPeak);
}

engine::AudioClipPtr MakeBallDeath() {
  SynthBuffer b(0.42f);
  b.Add(Noise{0.0f, 0.38f, 0.8f, 2000.0f, 250.0f, 0.0f, 0.004f, 0.1f, 61});
  b.Add(Tone{0.0f, 0.26f, 420.0f, 120.0f, 0.5f, Wave::Sine, 0.004f, 0.08f});
  return b.Finish("BallDeathSound", kBallNewsPeak);
}

engine::AudioClipPtr MakeShapeChange() {
  SynthBuffer b(0.22f);
  b.Add(Tone{0.0f, 0.18f, 880.0f, 440.0f, 0.45f, Wave::SoftSquare, 0.004f, 0.08f});
  b.Add(Tone{0.0f, 0.18f, 440.0f, 220.0f, 0.4f, Wave::Sine, 0.004f, 0.08f});
  return b.Finish("ShapeChangeSound", kBallNewsPeak);
}

engine::AudioClipPtr MakeGold() {
  SynthBuffer b(0.32f);
  b.Add(Bell(0.0f, kB6, 0.45f, 0.07f, 0.15f));
  b.Add(Bell(0.045f, kE7, 0.5f, 0.11f, 0.26f));
  return b.Finish("GoldSound", kCrowdPeak);
}

engine::AudioClipPtr MakeSlabDestroy(int variant) {
  const float thump[] = {180.0f, 150.0f, 210.0f};
  const float bright[] = {2600.0f, 2100.0f, 3200.0f};
  SynthBuffer b(0.26f);
  b.Add(Noise{0.0f, 0.22f, 0.9f, bright[variant], 500.0f, 80.0f, 0.002f, 0.06f, uint32_t(71 + variant)});
  b.Add(Tone{0.0f, 0.16f, thump[variant], thump[variant] * 0.5f, 0.6f, Wave::Sine, 0.003f, 0.05f});
  for (int i = 0; i < 3; ++i) {  // crackle
    b.Add(Noise{0.025f + 0.03f * float(i) + 0.007f * float(variant), 0.014f, 0.4f, 7000.0f, 5000.0f, 1500.0f,
                0.001f, 0.004f, uint32_t(81 + 3 * variant + i)});
  }
  return b.Finish("SlabDestorySound_" + std::to_string(variant + 1), kCrowdPeak);
}

engine::AudioClipPtr MakeDropButton() {
  SynthBuffer b(0.3f);
  b.Add(Tone{0.0f, 0.05f, 900.0f, 600.0f, 0.6f, Wave::Sine, 0.002f, 0.02f});
  b.Add(Noise{0.02f, 0.24f, 0.35f, 3000.0f, 500.0f, 150.0f, 0.03f, 0.08f, 91});
  b.Add(Tone{0.03f, 0.22f, 600.0f, 250.0f, 0.4f, Wave::Sine, 0.01f, 0.08f});
  return b.Finish("dropButtonSound", kMomentPeak);
}

engine::AudioClipPtr MakeButtonClick() {
  SynthBuffer b(0.12f);
  b.Add(Noise{0.0f, 0.012f, 0.6f, 7000.0f, 3500.0f, 1500.0f, 0.0005f, 0.003f, 101});
  b.Add(Tone{0.0f, 0.07f, 1500.0f, 1100.0f, 0.7f, Wave::Sine, 0.001f, 0.018f});
  return b.Finish("buttonClickSound", kClickPeak);
}

// A clip made on its first request.
template <engine::AudioClipPtr (*Make)()>
engine::AudioClipPtr Once() {
  static const engine::AudioClipPtr clip = Make();
  return clip;
}

}  // namespace

engine::AudioClipPtr SurfaceLandClip() { return Once<MakeSurfaceLand>(); }
engine::AudioClipPtr SlabBreakPointClip() { return Once<MakeSlabBreakPoint>(); }
engine::AudioClipPtr LevelWinClip() { return Once<MakeLevelWin>(); }
engine::AudioClipPtr LevelFailClip() { return Once<MakeLevelFail>(); }
engine::AudioClipPtr PurchaseClip() { return Once<MakePurchase>(); }
engine::AudioClipPtr GoldCollectClip() { return Once<MakeGoldCollect>(); }
engine::AudioClipPtr BallDeathClip() { return Once<MakeBallDeath>(); }
engine::AudioClipPtr ShapeChangeClip() { return Once<MakeShapeChange>(); }
engine::AudioClipPtr GoldClip() { return Once<MakeGold>(); }
engine::AudioClipPtr DropButtonClip() { return Once<MakeDropButton>(); }
engine::AudioClipPtr ButtonClickClip() { return Once<MakeButtonClick>(); }

std::vector<engine::AudioClipPtr> MergeClips() {
  // The sound data never picks the last merge clip, so three are made for two to be heard.
  static const std::vector<engine::AudioClipPtr> clips = {MakeMerge(0), MakeMerge(1), MakeMerge(2)};
  return clips;
}

std::vector<engine::AudioClipPtr> SlabDestroyClips() {
  static const std::vector<engine::AudioClipPtr> clips = {MakeSlabDestroy(0), MakeSlabDestroy(1),
                                                          MakeSlabDestroy(2)};
  return clips;
}

std::vector<engine::AudioClipPtr> BounceClips(int level) {
  struct Set {
    std::vector<engine::AudioClipPtr> clips;
  };
  static KeyedCache<int, Set> cache;
  const int clamped = std::clamp(level, 1, BallModelCount());
  if (clamped != level) LOG_WARN("No bounce sounds for ball level {}; using level {}", level, clamped);
  const auto set = cache.Get(clamped, [&] {
    return std::make_shared<const Set>(Set{{Bounce(clamped, 0), Bounce(clamped, 1), Bounce(clamped, 2)}});
  });
  return set->clips;
}

std::vector<engine::AudioClipPtr> AllSoundClips() {
  std::vector<engine::AudioClipPtr> all = {SurfaceLandClip(), SlabBreakPointClip(), LevelWinClip(),
                                           LevelFailClip(),   PurchaseClip(),       GoldCollectClip()};
  for (const auto& c : MergeClips()) all.push_back(c);
  all.insert(all.end(), {BallDeathClip(), ShapeChangeClip(), GoldClip()});
  for (const auto& c : SlabDestroyClips()) all.push_back(c);
  all.push_back(DropButtonClip());
  all.push_back(ButtonClickClip());
  for (int level = 1; level <= BallModelCount(); ++level) {
    for (const auto& c : BounceClips(level)) all.push_back(c);
  }
  return all;
}

}  // namespace assets
