#include "scenes/assets/PrepareAssets.h"

#include "scenes/assets/BallModels.h"
#include "scenes/assets/GameSounds.h"
#include "scenes/assets/GameSprites.h"
#include "scenes/assets/Palette.h"
#include "scenes/assets/PropMeshes.h"
#include "scenes/assets/TowerMeshes.h"
#include "scenes/assets/UiSprites.h"

#include <functional>
#include <vector>

namespace assets {
namespace {

// Every asset as a step of its own; the sounds (the costliest, a few milliseconds each) one clip or one
// ball level's bounces a step.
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
  steps.push_back([] {
    SlabColorGradient();
    CurrencySlabColorGradient();
  });
  for (bool on : {true, false}) {
    steps.push_back([on] {
      CoinIconSprite(on);
      PurchaseButtonSprite(on);
      BallIconSprite(on);
      SoundIconSprite(on);
      VibrationIconSprite(on);
    });
  }
  steps.push_back([] {
    SplashMarkSprite();
    HandPointerSprite();
    RoundedButtonSprite();
    DropButtonSprite();
    SettingsIconSprite();
    CloseIconSprite();
    WhitePixelSprite();
    ProgressBarFillSprite();
  });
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
