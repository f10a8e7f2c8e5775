#include "scenes/game/GameAssets.h"

#include "scenes/assets/GameSounds.h"

namespace scenes {

// The first level's record: every later record grows from it by the fixed progression rule, so these values
// shape the whole curve. Chosen on towers built as the game builds them, with the simulator's skilled
// player (6 runs to level 200, docs/balance.md):
// - Every other slab one part (SlabSize 1): once the first slab is down to one part (level 6 on), every
//   slab of a row is "a slab of GapSize parts", so the gaps are the row's first slabs side by side: a shaft
//   of 1 to 24 parts (GapRepeatRate 24) at the same place in every row. Two parts let a ball through, so
//   most rows are open to a player who keeps the ball over the shaft; the others must be broken (with 16
//   the levels above 130 fell to 65 %).
//   With larger slabs the gaps were single parts scattered round the row: from level 27 on hardly a row
//   let a ball through and every level was a wall.
// - Gaps 100: every row but the golden last one has its shaft.
// - First slab of 3 parts: a narrow start, so the first levels already ask for aim.
// - Golden slabs 30 (about a quarter of the slabs, 5 hit points at most): cheap slabs to break through a
//   closed row, and the gold that buys the balls a taller tower needs (a table is only as strong as the
//   balls bought for it).
// - Damage slabs at their cap (20) from the first level and few neutral ones (5). The early towers are
//   short and the skilled player won nearly all of the first sixty levels; a damage slab costs a ball a
//   level, and starting at the cap asks more of levels 1-40 only (the rule reaches 20 near level 40).
// - 7 tower levels and 60 hit points, +150 at the first progression (then +195, +240, ... by the rule):
//   slabs reach the 50-point cap sooner, which asks more of the first fifty levels (with +5 the skilled
//   player won them all) and changes nothing later, where every slab is capped anyway.
Level DefaultLevelRecord() {
  Level first;
  first.HelixLength = 7;
  first.SlabSize = 1;
  first.Gaps = 100;
  first.GapSize = 3;
  first.GapRepeatRate = 24;
  first.NeutralSlab = 5;
  first.DamageSlab = 20;
  first.GoldenSlab = 30;
  first.SlabHealthCount = 60;
  first.SlabHealthIncrementFactor = 150;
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
