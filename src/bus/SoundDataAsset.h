#pragma once
// Every game sound, with one play operation per game event. All of them go through PlaySound, which
// honours the player's sound switch; the caller brings its own audio source, so each component's
// sounds cut off only its own earlier sound.
#include "platform/core/AudioClip.h"
#include "bus/BallSound.h"
#include "bus/CurrencySound.h"
#include "bus/SlabSound.h"

#include <vector>

namespace engine {
class AudioSource;
}
class GameSetting;

class SoundDataAsset {
 public:
  // Clips, assigned when the asset is built.
  engine::AudioClipPtr SurfaceLand;
  engine::AudioClipPtr Slab_Break_Point_Sound;
  engine::AudioClipPtr LevelWinSound;
  engine::AudioClipPtr LevelFailSound;
  engine::AudioClipPtr PurchaseSound;
  engine::AudioClipPtr GoldCollectSound;
  std::vector<engine::AudioClipPtr> MergeSound;
  BallSound ballSounds;
  CurrencySound currencySounds;
  SlabSound slabSounds;
  engine::AudioClipPtr dropButtonSound;
  // The click of every button that has no sound of its own.
  engine::AudioClipPtr buttonClickSound;
  // Gives the settings record whose Sound switch gates every play.
  GameSetting* gameSetting = nullptr;

  // The gate: plays A on AS from the start (replacing whatever AS was playing, no loop) unless the clip
  // or the source is missing, the source is muted or sound is switched off.
  void PlaySound(const engine::AudioClipPtr& A, engine::AudioSource* AS) const;

  void PlayBounceSound(const engine::AudioClipPtr& audio, engine::AudioSource* AS) const;
  void Play_SurfaceLand_Sound(engine::AudioSource* AS) const;
  void PlaySlab_Break_Point_Sound(engine::AudioSource* AS) const;
  void PlayLevelWinSound(engine::AudioSource* AS) const;
  void PlayLevelFailSound(engine::AudioSource* AS) const;
  void PlayPurchaseSound(engine::AudioSource* AS) const;
  void PlayGoldCollectSound(engine::AudioSource* AS) const;
  // One of the merge clips other than the last, unless there is only one.
  void PlayMergeSound(engine::AudioSource* AS) const;
  void PlayBallDeathSound(engine::AudioSource* AS) const;
  void PlayShapeChangeSound(engine::AudioSource* AS) const;
  void PlayGoldSound(engine::AudioSource* AS) const;
  // Any one of the slab break clips.
  void PlaySlabDestorySounds(engine::AudioSource* AS) const;
  void PlayDropButtonSound(engine::AudioSource* AS) const;
  void PlayButtonClickSound(engine::AudioSource* AS) const;

 private:
  bool SoundSwitchedOn() const;
  mutable bool reportedNoSetting_ = false;
};
