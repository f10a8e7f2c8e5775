/*
 * Starts the game's sounds. Each named play method settles on a clip (a field, the caller's own or
 * a random pick from a list) and hands it to PlaySound with the caller's source. There the clip,
 * the source, its mute flag and the player's switch are tested in turn, and a refused sound leaves
 * the source as it was.
 */
#include "bus/SoundDataAsset.h"

#include "bus/GameSetting.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

#include <cstdint>

namespace {

// A list index from 0 up to but excluding `end`; `end` of 0 (or less) gives 0.
std::size_t PickIndex(std::size_t end) {
  // Covers the empty range too, and draws no random number when index 0 is the only answer.
  if (end <= 1) return 0;
  // The bound is a 32-bit signed number, so a larger count is capped instead of turning negative
  // in the cast.
  const auto bound = end > std::size_t(INT32_MAX) ? INT32_MAX : std::int32_t(end);
  return std::size_t(engine::Random::Shared().Range(0, bound));
}

}  // namespace

bool SoundDataAsset::SoundSwitchedOn() const {
  if (!gameSetting) {
    if (!reportedNoSetting_) LOG_ERROR("sound data has no game setting; every sound stays off");
    // Remembered per asset, so a missing setting logs one line and not one per sound; the field is
    // mutable because playing is const.
    reportedNoSetting_ = true;
    return false;
  }
  return gameSetting->setting.Sound;
}

void SoundDataAsset::PlaySound(const engine::AudioClipPtr& A, engine::AudioSource* AS) const {
  if (!A || !AS || AS->mute) return;
  // Asked last, so the missing-setting error appears only for a sound that could otherwise play.
  if (!SoundSwitchedOn()) return;
  AS->clip = A;
  AS->loop = false;
  AS->Play();
}

void SoundDataAsset::PlayBounceSound(const engine::AudioClipPtr& audio, engine::AudioSource* AS) const {
  PlaySound(audio, AS);
}

void SoundDataAsset::Play_SurfaceLand_Sound(engine::AudioSource* AS) const { PlaySound(SurfaceLand, AS); }
void SoundDataAsset::PlaySlab_Break_Point_Sound(engine::AudioSource* AS) const {
  PlaySound(Slab_Break_Point_Sound, AS);
}
void SoundDataAsset::PlayLevelWinSound(engine::AudioSource* AS) const { PlaySound(LevelWinSound, AS); }
void SoundDataAsset::PlayLevelFailSound(engine::AudioSource* AS) const { PlaySound(LevelFailSound, AS); }
void SoundDataAsset::PlayPurchaseSound(engine::AudioSource* AS) const { PlaySound(PurchaseSound, AS); }
void SoundDataAsset::PlayGoldCollectSound(engine::AudioSource* AS) const { PlaySound(GoldCollectSound, AS); }

void SoundDataAsset::PlayMergeSound(engine::AudioSource* AS) const {
  // Has to come before the pick: on an empty list, size() - 1 would wrap to a huge unsigned
  // number. With four clips the bound is 3, so clips 0 to 2 can play; with two it is 1, so clip 0
  // always does.
  if (MergeSound.empty()) {
    LOG_WARN("sound data has no merge clips; merge sound skipped");
    return;
  }
  // The last clip of the list is left out of the pick (a single clip is still played).
  PlaySound(MergeSound[PickIndex(MergeSound.size() - 1)], AS);
}

void SoundDataAsset::PlayBallDeathSound(engine::AudioSource* AS) const { PlaySound(ballSounds.BallDeathSound, AS); }
void SoundDataAsset::PlayShapeChangeSound(engine::AudioSource* AS) const {
  PlaySound(ballSounds.ShapeChangeSound, AS);
}
void SoundDataAsset::PlayGoldSound(engine::AudioSource* AS) const { PlaySound(currencySounds.GoldSound, AS); }

void SoundDataAsset::PlaySlabDestorySounds(engine::AudioSource* AS) const {
  const auto& clips = slabSounds.SlabDestorySound;
  if (clips.empty()) {
    LOG_WARN("sound data has no slab break clips; break sound skipped");
    return;
  }
  // Unlike the merge pick this passes the full size, so with three clips indexes 0 to 2 can all
  // come up.
  PlaySound(clips[PickIndex(clips.size())], AS);
}

void SoundDataAsset::PlayDropButtonSound(engine::AudioSource* AS) const { PlaySound(dropButtonSound, AS); }
void SoundDataAsset::PlayButtonClickSound(engine::AudioSource* AS) const { PlaySound(buttonClickSound, AS); }
