#pragma once
// Every sound effect of the game, synthesised on first request (44.1 kHz mono 16-bit, peaks at 0.7 of full
// scale, silent first and last samples). Names follow the sound data fields they fill.
#include "platform/core/AudioClip.h"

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

// Bounce clips of a ball level: 3 slightly different pitches; bigger (higher) levels sound lower.
// Levels outside 1..BallModelCount() use the nearest level's clips.
std::vector<engine::AudioClipPtr> BounceClips(int level);

// All of the above, the bounce clips of every level included.
std::vector<engine::AudioClipPtr> AllSoundClips();

}  // namespace assets
