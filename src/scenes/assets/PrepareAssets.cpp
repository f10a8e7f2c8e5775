#include "scenes/assets/PrepareAssets.h"

#include "scenes/assets/BallModels.h"
#include "scenes/assets/GameSounds.h"
#include "scenes/assets/GameSprites.h"
#include "scenes/assets/NumberSprites.h"
#include "scenes/assets/Palette.h"
#include "scenes/assets/PropMeshes.h"
#include "scenes/assets/TowerMeshes.h"
#include "scenes/assets/UiSprites.h"

#include <functional>
#include <vector>

namespace assets {
namespace {

// Every asset as a step of its own (a ball level's three bounces are one step): each takes a phone a few
// milliseconds at most.
std::vector<std::function<void()>> AssetSteps() {
  std::vector<std::function<void()>> steps = {
      [] { RingPartMesh(); }, [] { RingPartColliderMesh(); }, [] { LastPlatformMesh(); }, [] { CenterPoleMesh(); },
      [] { FunnelMesh(); },   [] { CoinMesh(); },             [] { QuadMesh(); },
  };
  for (int level = 1; level <= BallModelCount(); ++level) steps.push_back([level] { BallModelForLevel(level); });
  for (auto clip : {SurfaceLandClip, SlabBreakPointClip, LevelWinClip, LevelFailClip, PurchaseClip, GoldCollectClip,
                    BallDeathClip, ShapeChangeClip, GoldClip, DropButtonClip, ButtonClickClip}) {
    steps.push_back([clip] { clip(); });
  }
  steps.push_back([] { MergeClips(); });
  steps.push_back([] { SlabDestroyClips(); });
  for (int level = 1; level <= BallModelCount(); ++level) steps.push_back([level] { BounceClips(level); });
  steps.push_back([] { SlabColorGradient(); });
  steps.push_back([] { CurrencySlabColorGradient(); });
  for (bool on : {true, false}) {
    for (auto sprite : {CoinIconSprite, PurchaseButtonSprite, BallIconSprite, SoundIconSprite, VibrationIconSprite}) {
      steps.push_back([sprite, on] { sprite(on); });
    }
  }
  for (auto sprite : {SplashMarkSprite, HandPointerSprite, RoundedButtonSprite, DropButtonSprite, SettingsIconSprite,
                      CloseIconSprite, WhitePixelSprite, ProgressBarFillSprite}) {
    steps.push_back([sprite] { sprite(); });
  }
  // The numbers of the first plays' balls, else painted in the play scene's first frame (a number with
  // arcs takes several milliseconds: the others are painted when first shown).
  for (int level = 1; level <= 2; ++level) steps.push_back([level] { BallNumberSprite(level); });
  return steps;
}

}  // namespace

bool PrepareNextAsset() {
  static const std::vector<std::function<void()>> steps = AssetSteps();
  static std::size_t next = 0;
  if (next >= steps.size()) return false;
  steps[next++]();
  return true;
}

void PrepareAllAssets() {
  while (PrepareNextAsset()) {
  }
}

}  // namespace assets
