#include "scenes/assets/PrepareAssets.h"

#include "scenes/assets/BallModels.h"
#include "scenes/assets/GameSounds.h"
#include "scenes/assets/GameSprites.h"
#include "scenes/assets/NumberSprites.h"
#include "scenes/assets/Palette.h"
#include "scenes/assets/PropMeshes.h"
#include "scenes/assets/TowerMeshes.h"
#include "scenes/assets/UiSprites.h"

#include <string>
#include <utility>

namespace assets {
namespace {

// A step that makes its asset in one go.
AssetStep Whole(std::string name, std::function<void()> make) {
  return {std::move(name), [make = std::move(make)] {
            make();
            return false;
          }};
}

// Every asset as a step of its own (a ball level's three bounces are one step), each a few milliseconds
// at most on a phone.
std::vector<AssetStep> MakeSteps() {
  std::vector<AssetStep> steps = {
      Whole("RingPartMesh", [] { RingPartMesh(); }),     Whole("RingPartColliderMesh", [] { RingPartColliderMesh(); }),
      Whole("LastPlatformMesh", [] { LastPlatformMesh(); }), Whole("CenterPoleMesh", [] { CenterPoleMesh(); }),
      Whole("FunnelMesh", [] { FunnelMesh(); }),         Whole("CoinMesh", [] { CoinMesh(); }),
      Whole("QuadMesh", [] { QuadMesh(); }),
  };
  for (AssetStep& step : BallModelSteps()) steps.push_back(std::move(step));
  for (AssetStep& step : ClipSteps()) steps.push_back(std::move(step));
  steps.push_back(Whole("SlabColorGradient", [] { SlabColorGradient(); }));
  steps.push_back(Whole("CurrencySlabColorGradient", [] { CurrencySlabColorGradient(); }));
  for (AssetStep& step : GameSpriteSteps()) steps.push_back(std::move(step));
  for (AssetStep& step : UiSpriteSteps()) steps.push_back(std::move(step));
  // The numbers of the first plays' balls, else painted in the play scene's first frame (the others are
  // painted when first shown).
  for (int level = 1; level <= 2; ++level)
    steps.push_back(Whole("BallNumberSprite(" + std::to_string(level) + ")", [level] { BallNumberSprite(level); }));
  return steps;
}

}  // namespace

const std::vector<AssetStep>& AssetSteps() {
  static const std::vector<AssetStep> steps = MakeSteps();
  return steps;
}

bool PrepareNextAsset() {
  const std::vector<AssetStep>& steps = AssetSteps();
  static std::size_t next = 0;
  if (next >= steps.size()) return false;
  if (!steps[next].run()) ++next;
  return true;
}

void PrepareAllAssets() {
  while (PrepareNextAsset()) {
  }
}

}  // namespace assets
