#include "scenes/game/GameAssets.h"

#include "scenes/assets/GameSounds.h"

namespace scenes {

// The first levels must be easy and winnable, and each level harder than the one before:
// - 7 tower levels: the tutorial tower has 6 rows, level 2 has 7, level 3 has 8 (one more per level).
// - First slabs of 6 parts (the gaps of all rows line up there; every third level takes one part off),
//   other slabs of 1 to 4 parts: about 11 slabs a row.
// - Gaps 55: a little over half of the rows open at the lined-up gap, so a ball aimed there breaks only
//   two or three rows' first slabs on level 2; up to 2 gaps a row.
// - 60 hit points (+5, then +50, +95, ... by the progression rule): the fixed +45 a level soon dominates,
//   so a low start only eases levels 2-10 (about 1 hit point a slab on level 2), and the first half of every
//   row is halved. A level-2 ball (7 hit points, the tutorial's purchase and merge) or two level-1 balls
//   (3 each) get through; later levels need merged balls.
// - Few neutral (5) and damage (2, +1 every fourth level) slabs. Golden slabs (3, about 2% of slabs) are
//   rare: the last row is golden anyway and pays on every hit of every ball that lands, so with more of
//   them (15) the bot's gold climbed to about 1,650 by level 50 (about 1,000 now).
Level DefaultLevelRecord() {
  Level first;
  first.HelixLength = 7;
  first.SlabSize = 4;
  first.Gaps = 55;
  first.GapSize = 6;
  first.GapRepeatRate = 2;
  first.NeutralSlab = 5;
  first.DamageSlab = 2;
  first.GoldenSlab = 3;
  first.SlabHealthCount = 60;
  first.SlabHealthIncrementFactor = 5;
  return first;
}

GameAssets::GameAssets(engine::KeyValueStore& store, bool soundOn) : gameData(store) {
  setting.gameData = &gameData;
  setting.levelController = &levels;
  setting.SoundData = &sounds;
  setting.setting = Setting_{false, soundOn};
  levels.SetGameSetting(&setting);
  levels.SetDefaultLevel(DefaultLevelRecord());

  sounds.gameSetting = &setting;
  sounds.SurfaceLand = assets::SurfaceLandClip();
  sounds.Slab_Break_Point_Sound = assets::SlabBreakPointClip();
  sounds.LevelWinSound = assets::LevelWinClip();
  sounds.LevelFailSound = assets::LevelFailClip();
  sounds.PurchaseSound = assets::PurchaseClip();
  sounds.GoldCollectSound = assets::GoldCollectClip();
  sounds.MergeSound = assets::MergeClips();
  sounds.ballSounds = BallSound{assets::BallDeathClip(), assets::ShapeChangeClip()};
  sounds.currencySounds = CurrencySound{assets::GoldClip()};
  sounds.slabSounds = SlabSound{assets::SlabDestroyClips()};
  sounds.dropButtonSound = assets::DropButtonClip();
}

}  // namespace scenes
