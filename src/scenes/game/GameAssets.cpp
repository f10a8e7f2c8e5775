#include "scenes/game/GameAssets.h"

#include "scenes/assets/GameSounds.h"

namespace scenes {

// The first levels must be easy and winnable, and each level harder than the one before. Measured with the
// simulator's bot (6 players, levels 1-50; docs/balance.md):
// - 7 tower levels: the tutorial tower has 6 rows, level 2 has 7, level 3 has 8 (one more per level).
// - First slabs of 10 parts: the gaps of all rows line up there, and every third level takes one part off,
//   so the lined-up shaft narrows slowly until level 27 and the curve tightens gradually. With 6 parts it
//   was a single part wide from level 15 on and the bot won only about half of levels 11-20; with 12 or
//   more a player who keeps the shaft under the funnels could leave a ball stuck on level 3.
// - Gaps 75: three rows in four open at the shaft (55 left levels 11-50 near a coin toss); up to 2 gaps a row.
// - Other slabs of 1 to 4 parts: about 10 slabs a row.
// - 60 hit points (+5, then +50, +95, ... by the progression rule): the fixed +45 a level soon dominates,
//   so the start only eases the first levels; slabs reach the 50-point cap near level 30.
// - Damage slabs from 10 (+1 every fourth level, up to 20): they knock merged balls down a level, which
//   weighs most late, when the six-slot table holds its best balls; few neutral (5) and golden (3) slabs,
//   since the golden last row already pays on every hit.
Level DefaultLevelRecord() {
  Level first;
  first.HelixLength = 7;
  first.SlabSize = 4;
  first.Gaps = 75;
  first.GapSize = 10;
  first.GapRepeatRate = 2;
  first.NeutralSlab = 5;
  first.DamageSlab = 10;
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
  sounds.buttonClickSound = assets::ButtonClickClip();
}

}  // namespace scenes
