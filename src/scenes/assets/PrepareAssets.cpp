#include "scenes/assets/PrepareAssets.h"

#include "scenes/assets/BallModels.h"
#include "scenes/assets/GameSounds.h"
#include "scenes/assets/GameSprites.h"
#include "scenes/assets/Palette.h"
#include "scenes/assets/PropMeshes.h"
#include "scenes/assets/TowerMeshes.h"
#include "scenes/assets/UiSprites.h"

namespace assets {

void PrepareAllAssets() {
  RingPartMesh();
  RingPartColliderMesh();
  LastPlatformMesh();
  CenterPoleMesh();
  FunnelMesh();
  CoinMesh();
  QuadMesh();
  for (int level = 1; level <= BallModelCount(); ++level) BallModelForLevel(level);
  AllSoundClips();
  SlabColorGradient();
  CurrencySlabColorGradient();
  for (bool on : {true, false}) {
    CoinIconSprite(on);
    PurchaseButtonSprite(on);
    BallIconSprite(on);
    SoundIconSprite(on);
    VibrationIconSprite(on);
  }
  SplashMarkSprite();
  HandPointerSprite();
  RoundedButtonSprite();
  DropButtonSprite();
  SettingsIconSprite();
  CloseIconSprite();
  WhitePixelSprite();
  ProgressBarFillSprite();
}

}  // namespace assets
