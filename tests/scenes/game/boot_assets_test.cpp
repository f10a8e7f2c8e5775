// The game's clips and procedural assets are made while the boot screens show, not before the first
// frame, and the play scene gets every clip whether or not the boot screens had time to make them.
#include "platform/core/Runtime.h"
#include "platform/headless/HeadlessServices.h"
#include "platform/store/MemoryStore.h"
#include "scenes/Backends.h"
#include "scenes/assets/PrepareAssets.h"
#include "scenes/game/AssetWarmup.h"
#include "scenes/game/GameAssets.h"
#include "scenes/game/GameScenes.h"

#include <gtest/gtest.h>

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct BootAssets : ::testing::Test {
  BootAssets() {
    scenes::InstallHeadlessBackends(rt);
    services = engine::InstallHeadlessServices(rt);
    scenes::RegisterGameScenes(rt, assets);
  }
  void RunUntilScene(const char* name) {
    for (int frame = 0; frame < 60 * 30 && rt.Scenes().ActiveSceneName() != name; ++frame) rt.StepFrame(kDt);
    ASSERT_EQ(rt.Scenes().ActiveSceneName(), name);
  }
  void ExpectEveryClip() {
    const SoundDataAsset& s = assets.sounds;
    for (const auto& clip : {s.SurfaceLand, s.Slab_Break_Point_Sound, s.LevelWinSound, s.LevelFailSound,
                             s.PurchaseSound, s.GoldCollectSound, s.ballSounds.BallDeathSound,
                             s.ballSounds.ShapeChangeSound, s.currencySounds.GoldSound, s.dropButtonSound,
                             s.buttonClickSound}) {
      ASSERT_NE(clip, nullptr);
      EXPECT_FALSE(clip->samples.empty()) << clip->name;
    }
    EXPECT_EQ(s.MergeSound.size(), 3u);
    EXPECT_EQ(s.slabSounds.SlabDestorySound.size(), 3u);
  }
  engine::MemoryStore store;
  scenes::GameAssets assets{store, false};
  engine::Runtime rt;
  engine::HeadlessServices services{};
};

TEST_F(BootAssets, TheBootScreensMakeEveryAssetBeforeThePlaySceneIsBuilt) {
  EXPECT_EQ(assets.sounds.SurfaceLand, nullptr) << "the clips are made after the first frame, not before it";
  rt.Scenes().LoadScene(scenes::kBootScene);
  // How many pieces fit in a frame is the machine's speed (a sanitizer build is several times slower):
  // the boot's warm-up may take what it needs here, so the test sees where the work is done, not how fast.
  scenes::AssetWarmup* warmup = nullptr;
  for (int frame = 0; frame < 10 && !warmup; ++frame) {
    rt.StepFrame(kDt);
    warmup = rt.FindObjectOfType<scenes::AssetWarmup>();
  }
  ASSERT_NE(warmup, nullptr) << "the boot screen makes no assets";
  warmup->millisecondsPerFrame = 60000.0f;
  RunUntilScene(scenes::kLoadingScene);
  EXPECT_FALSE(assets::PrepareNextAsset()) << "the splash left assets for the play scene's build to make";
  RunUntilScene(scenes::kPlayScene);
  ExpectEveryClip();
}

TEST_F(BootAssets, ThePlaySceneLoadedStraightAwayStillHasEveryClip) {
  rt.Scenes().LoadScene(scenes::kPlayScene);
  rt.StepFrame(kDt);
  ASSERT_EQ(rt.Scenes().ActiveSceneName(), scenes::kPlayScene);
  ExpectEveryClip();
}

}  // namespace
