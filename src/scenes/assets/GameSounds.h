#pragma once
// Every sound effect of the game, synthesised on first request (44.1 kHz mono 16-bit, silent first and last
// samples). Each kind has its own peak level, which sets the mix's balance (see the .cpp). Names follow the
// sound data fields they fill.
#include "platform/core/AudioClip.h"
#include "scenes/assets/StagedAsset.h"

#include <cstddef>
#include <vector>

namespace assets {

engine::AudioClipPtr SurfaceLandClip();       // ball lands on the last platform: soft thump and sparkle
engine::AudioClipPtr SlabBreakPointClip();    // ball passes a row: rising whoosh
engine::AudioClipPtr LevelWinClip();          // major arpeggio and chord
engine::AudioClipPtr LevelFailClip();         // falling "wah-wah"
engine::AudioClipPtr PurchaseClip();          // click and two bells
engine::AudioClipPtr GoldCollectClip();       // two-note coin chime
std::vector<engine::AudioClipPtr> MergeClips();       // 3 pop-and-rise variants (the last is never picked)
engine::AudioClipPtr BallDeathClip();         // poof
engine::AudioClipPtr ShapeChangeClip();       // quick falling blip (ball drops a level)
engine::AudioClipPtr GoldClip();              // bright coin ping (flying coin)
std::vector<engine::AudioClipPtr> SlabDestroyClips(); // 3 crunch variants
engine::AudioClipPtr DropButtonClip();        // tock and falling whoosh
engine::AudioClipPtr ButtonClickClip();       // short tick: every other button

// Bounce clips of a ball level: 3 slightly different pitches; each level a whole tone below the one before.
// Levels outside 1..BallModelCount() use the nearest level's clips.
std::vector<engine::AudioClipPtr> BounceClips(int level);

// All of the above, the bounce clips of every level included.
std::vector<engine::AudioClipPtr> AllSoundClips();

// A piece of a clip's making mixes sounds until this many samples are mixed (a few milliseconds' work on
// a phone at most): the long clips are made over several pieces.
inline constexpr std::size_t kClipPieceSamples = 40000;

// The warm-up's steps for every clip above, in the order listed; a step's pieces mix a few of the clip's
// sounds each (see SynthBuffer::MixNext), the last one quantises the clip.
std::vector<AssetStep> ClipSteps();

// A fresh, uncached making of the level-won clip (the longest) in pieces of `samplesPerPiece` samples:
// tests compare it made in one piece with LevelWinClip.
AssetWork<engine::AudioClip> LevelWinClipWork(std::size_t samplesPerPiece);

}  // namespace assets
