#include "scenes/assets/GameSounds.h"

#include "platform/core/Log.h"
#include "scenes/assets/AssetCache.h"
#include "scenes/assets/BallModels.h"
#include "scenes/assets/SoundSynth.h"
#include "scenes/assets/StagedAsset.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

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

// A clip's sounds, its name and its peak level: mixed when its making gets to it.
struct Score {
  SynthBuffer buffer;
  std::string name;
  float peak;
};

// Each ball level bounces a whole tone below the one before; the three variants of a level stay within a
// quarter tone, so neighbouring levels never overlap and a player hears which ball is bouncing.
constexpr float kBounceLevelStep = 2.0f;                        // semitones
constexpr float kBounceVariants[] = {0.0f, 0.25f, -0.25f};      // semitones

Score ComposeBounce(int level, int variant) {
  const float semitones = -kBounceLevelStep * float(level - 1) + kBounceVariants[variant];
  const float f = 990.0f * std::pow(2.0f, semitones / 12.0f);
  SynthBuffer b(0.17f);
  b.Add(Tone{0.0f, 0.15f, f * 1.6f, f, 1.0f, Wave::Sine, 0.002f, 0.05f});
  b.Add(Tone{0.0f, 0.08f, f * 3.2f, f * 2.0f, 0.22f, Wave::Triangle, 0.002f, 0.025f});
  b.Add(Noise{0.0f, 0.015f, 0.25f, 3500.0f, 1500.0f, 300.0f, 0.001f, 0.004f, uint32_t(11 + variant)});
  return {std::move(b), "Bounce_" + std::to_string(level) + "_" + std::to_string(variant + 1), kCrowdPeak};
}

Score ComposeSurfaceLand() {
  SynthBuffer b(0.55f);
  b.Add(Tone{0.0f, 0.28f, 150.0f, 70.0f, 1.0f, Wave::Sine, 0.003f, 0.08f});
  b.Add(Noise{0.0f, 0.08f, 0.35f, 900.0f, 300.0f, 0.0f, 0.002f, 0.025f, 21});
  b.Add(Bell(0.03f, kG6, 0.35f, 0.12f, 0.35f));
  b.Add(Bell(0.1f, kC7, 0.3f, 0.15f, 0.42f));
  return {std::move(b), "SurfaceLand", kMomentPeak};
}

Score ComposeSlabBreakPoint() {
  SynthBuffer b(0.24f);
  b.Add(Noise{0.0f, 0.22f, 0.7f, 500.0f, 4500.0f, 200.0f, 0.07f, 0.08f, 31});
  b.Add(Tone{0.02f, 0.16f, 700.0f, 1400.0f, 0.35f, Wave::Sine, 0.02f, 0.06f});
  return {std::move(b), "Slab_Break_Point_Sound", kCrowdPeak};
}

Score ComposeLevelWin() {
  SynthBuffer b(1.5f);
  const float notes[] = {kC5, kE5, kG5, kC6};
  for (int i = 0; i < 4; ++i) b.Add(Bell(0.1f * float(i), notes[i], 0.5f, 0.22f, 0.5f));
  for (float f : {kC6, kE6, kG6}) {
    b.Add(Tone{0.42f, 1.05f, f, f, 0.28f, Wave::Sine, 0.01f, 0.45f, 5.5f, 0.004f});
    b.Add(Tone{0.42f, 1.05f, f * 2.0f, f * 2.0f, 0.06f, Wave::Sine, 0.01f, 0.25f});
  }
  return {std::move(b), "LevelWinSound", kRewardPeak};
}

Score ComposeLevelFail() {
  SynthBuffer b(1.4f);
  const float notes[] = {kG4, kFs4, kF4};
  for (int i = 0; i < 3; ++i) {
    b.Add(Tone{0.22f * float(i), 0.24f, notes[i], notes[i] * 0.99f, 0.6f, Wave::Triangle, 0.015f, 0.25f});
  }
  b.Add(Tone{0.66f, 0.7f, kE4, kE4 * 0.94f, 0.65f, Wave::Triangle, 0.015f, 0.5f, 5.0f, 0.012f});
  return {std::move(b), "LevelFailSound", kMomentPeak};
}

Score ComposePurchase() {
  SynthBuffer b(0.48f);
  b.Add(Noise{0.0f, 0.03f, 0.5f, 6000.0f, 3000.0f, 1200.0f, 0.001f, 0.008f, 41});
  b.Add(Bell(0.02f, kE6, 0.5f, 0.1f, 0.25f));
  b.Add(Bell(0.09f, kA6, 0.5f, 0.16f, 0.38f));
  return {std::move(b), "PurchaseSound", kMomentPeak};
}

Score ComposeGoldCollect() {
  SynthBuffer b(0.38f);
  b.Add(Bell(0.0f, kB5, 0.5f, 0.1f, 0.2f));
  b.Add(Bell(0.07f, kE6, 0.55f, 0.14f, 0.3f));
  return {std::move(b), "GoldCollectSound", kMomentPeak};
}

Score ComposeMerge(int variant) {
  const float lift[] = {1.0f, 1.09f, 1.17f};
  const float bell[] = {kA6, kB6, kC7};
  SynthBuffer b(0.38f);
  b.Add(Noise{0.0f, 0.02f, 0.3f, 2500.0f, 1200.0f, 200.0f, 0.001f, 0.006f, uint32_t(51 + variant)});
  b.Add(Tone{0.0f, 0.16f, 300.0f * lift[variant], 900.0f * lift[variant], 0.8f, Wave::Sine, 0.004f, 0.1f});
  b.Add(Bell(0.08f, bell[variant], 0.35f, 0.12f, 0.28f));
  return {std::move(b), "MergeSound_" + std::to_string(variant + 1), kMomentPeak};
}

Score ComposeBallDeath() {
  SynthBuffer b(0.42f);
  b.Add(Noise{0.0f, 0.38f, 0.8f, 2000.0f, 250.0f, 0.0f, 0.004f, 0.1f, 61});
  b.Add(Tone{0.0f, 0.26f, 420.0f, 120.0f, 0.5f, Wave::Sine, 0.004f, 0.08f});
  return {std::move(b), "BallDeathSound", kBallNewsPeak};
}

Score ComposeShapeChange() {
  SynthBuffer b(0.22f);
  b.Add(Tone{0.0f, 0.18f, 880.0f, 440.0f, 0.45f, Wave::SoftSquare, 0.004f, 0.08f});
  b.Add(Tone{0.0f, 0.18f, 440.0f, 220.0f, 0.4f, Wave::Sine, 0.004f, 0.08f});
  return {std::move(b), "ShapeChangeSound", kBallNewsPeak};
}

Score ComposeGold() {
  SynthBuffer b(0.32f);
  b.Add(Bell(0.0f, kB6, 0.45f, 0.07f, 0.15f));
  b.Add(Bell(0.045f, kE7, 0.5f, 0.11f, 0.26f));
  return {std::move(b), "GoldSound", kCrowdPeak};
}

Score ComposeSlabDestroy(int variant) {
  const float thump[] = {180.0f, 150.0f, 210.0f};
  const float bright[] = {2600.0f, 2100.0f, 3200.0f};
  SynthBuffer b(0.26f);
  b.Add(Noise{0.0f, 0.22f, 0.9f, bright[variant], 500.0f, 80.0f, 0.002f, 0.06f, uint32_t(71 + variant)});
  b.Add(Tone{0.0f, 0.16f, thump[variant], thump[variant] * 0.5f, 0.6f, Wave::Sine, 0.003f, 0.05f});
  for (int i = 0; i < 3; ++i) {  // crackle
    b.Add(Noise{0.025f + 0.03f * float(i) + 0.007f * float(variant), 0.014f, 0.4f, 7000.0f, 5000.0f, 1500.0f,
                0.001f, 0.004f, uint32_t(81 + 3 * variant + i)});
  }
  return {std::move(b), "SlabDestorySound_" + std::to_string(variant + 1), kCrowdPeak};
}

Score ComposeDropButton() {
  SynthBuffer b(0.3f);
  b.Add(Tone{0.0f, 0.05f, 900.0f, 600.0f, 0.6f, Wave::Sine, 0.002f, 0.02f});
  b.Add(Noise{0.02f, 0.24f, 0.35f, 3000.0f, 500.0f, 150.0f, 0.03f, 0.08f, 91});
  b.Add(Tone{0.03f, 0.22f, 600.0f, 250.0f, 0.4f, Wave::Sine, 0.01f, 0.08f});
  return {std::move(b), "dropButtonSound", kMomentPeak};
}

Score ComposeButtonClick() {
  SynthBuffer b(0.12f);
  b.Add(Noise{0.0f, 0.012f, 0.6f, 7000.0f, 3500.0f, 1500.0f, 0.0005f, 0.003f, 101});
  b.Add(Tone{0.0f, 0.07f, 1500.0f, 1100.0f, 0.7f, Wave::Sine, 0.001f, 0.018f});
  return {std::move(b), "buttonClickSound", kClickPeak};
}

AssetWork<engine::AudioClip> MixInPieces(std::shared_ptr<Score> score, std::size_t samplesPerPiece) {
  return {[score, samplesPerPiece] { return score->buffer.MixNext(samplesPerPiece); },
          [score] { return score->buffer.Finish(score->name, score->peak); }};
}

// A clip made on its first request, or a few sounds at a time by the warm-up.
template <Score (*Compose)()>
StagedAsset<engine::AudioClip>& Staged() {
  static StagedAsset<engine::AudioClip> clip(
      [] { return MixInPieces(std::make_shared<Score>(Compose()), kClipPieceSamples); });
  return clip;
}

// The three variants of a clip.
template <Score (*Compose)(int)>
StagedSet<engine::AudioClip> Variants() {
  StagedSet<engine::AudioClip> set;
  for (int variant = 0; variant < 3; ++variant) {
    set.Add([variant] { return MixInPieces(std::make_shared<Score>(Compose(variant)), kClipPieceSamples); });
  }
  return set;
}

StagedSet<engine::AudioClip>& Merges() {
  static StagedSet<engine::AudioClip> set = Variants<ComposeMerge>();
  return set;
}

StagedSet<engine::AudioClip>& SlabDestroys() {
  static StagedSet<engine::AudioClip> set = Variants<ComposeSlabDestroy>();
  return set;
}

// The bounce clips of every level, by level - 1.
std::vector<StagedSet<engine::AudioClip>>& Bounces() {
  static std::vector<StagedSet<engine::AudioClip>> sets = [] {
    std::vector<StagedSet<engine::AudioClip>> all(static_cast<std::size_t>(BallModelCount()));
    for (int level = 1; level <= BallModelCount(); ++level) {
      for (int variant = 0; variant < 3; ++variant) {
        all[std::size_t(level - 1)].Add([level, variant] {
          return MixInPieces(std::make_shared<Score>(ComposeBounce(level, variant)), kClipPieceSamples);
        });
      }
    }
    return all;
  }();
  return sets;
}

using ClipStage = StagedAsset<engine::AudioClip>& (*)();

const std::pair<const char*, ClipStage> kClips[] = {
    {"SurfaceLandClip", Staged<ComposeSurfaceLand>},   {"SlabBreakPointClip", Staged<ComposeSlabBreakPoint>},
    {"LevelWinClip", Staged<ComposeLevelWin>},         {"LevelFailClip", Staged<ComposeLevelFail>},
    {"PurchaseClip", Staged<ComposePurchase>},         {"GoldCollectClip", Staged<ComposeGoldCollect>},
    {"BallDeathClip", Staged<ComposeBallDeath>},       {"ShapeChangeClip", Staged<ComposeShapeChange>},
    {"GoldClip", Staged<ComposeGold>},                 {"DropButtonClip", Staged<ComposeDropButton>},
    {"ButtonClickClip", Staged<ComposeButtonClick>},
};

}  // namespace

engine::AudioClipPtr SurfaceLandClip() { return Staged<ComposeSurfaceLand>().Get(); }
engine::AudioClipPtr SlabBreakPointClip() { return Staged<ComposeSlabBreakPoint>().Get(); }
engine::AudioClipPtr LevelWinClip() { return Staged<ComposeLevelWin>().Get(); }
engine::AudioClipPtr LevelFailClip() { return Staged<ComposeLevelFail>().Get(); }
engine::AudioClipPtr PurchaseClip() { return Staged<ComposePurchase>().Get(); }
engine::AudioClipPtr GoldCollectClip() { return Staged<ComposeGoldCollect>().Get(); }
engine::AudioClipPtr BallDeathClip() { return Staged<ComposeBallDeath>().Get(); }
engine::AudioClipPtr ShapeChangeClip() { return Staged<ComposeShapeChange>().Get(); }
engine::AudioClipPtr GoldClip() { return Staged<ComposeGold>().Get(); }
engine::AudioClipPtr DropButtonClip() { return Staged<ComposeDropButton>().Get(); }
engine::AudioClipPtr ButtonClickClip() { return Staged<ComposeButtonClick>().Get(); }

// The sound data never picks the last merge clip, so three are made for two to be heard.
std::vector<engine::AudioClipPtr> MergeClips() { return Merges().Get(); }

std::vector<engine::AudioClipPtr> SlabDestroyClips() { return SlabDestroys().Get(); }

std::vector<engine::AudioClipPtr> BounceClips(int level) {
  const int clamped = std::clamp(level, 1, BallModelCount());
  if (clamped != level) LOG_WARN("No bounce sounds for ball level {}; using level {}", level, clamped);
  return Bounces()[std::size_t(clamped - 1)].Get();
}

std::vector<AssetStep> ClipSteps() {
  std::vector<AssetStep> steps;
  for (const auto& clip : kClips) {
    const ClipStage stage = clip.second;
    steps.push_back({clip.first, [stage] { return stage().Advance(); }});
  }
  steps.push_back({"MergeClips", [] { return Merges().Advance(); }});
  steps.push_back({"SlabDestroyClips", [] { return SlabDestroys().Advance(); }});
  for (int level = 1; level <= BallModelCount(); ++level) {
    steps.push_back({"BounceClips(" + std::to_string(level) + ")",
                     [level] { return Bounces()[std::size_t(level - 1)].Advance(); }});
  }
  return steps;
}

AssetWork<engine::AudioClip> LevelWinClipWork(std::size_t samplesPerPiece) {
  return MixInPieces(std::make_shared<Score>(ComposeLevelWin()), samplesPerPiece);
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
