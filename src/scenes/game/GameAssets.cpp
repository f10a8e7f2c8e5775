#include "scenes/game/GameAssets.h"

#include "scenes/assets/GameSounds.h"

namespace scenes {

// The first level's record: every later record grows from it by the fixed progression rule, so these values
// shape the whole curve. Chosen on towers built as the game builds them, with the simulator's skilled
// player (6 runs to level 200, docs/balance.md):
// - Every other slab one part (SlabSize 1): once the first slab is down to one part (level 7 on), every
//   slab of a row is "a slab of GapSize parts", so the gaps are the row's first slabs side by side: a shaft
//   of 1 to 31 parts (GapRepeatRate 48; a row keeps at least one slab) at the same place in every row. Two
//   parts let a ball through, so most rows are open to a player who keeps the ball over the shaft; the
//   others must be broken. With larger slabs the gaps were single parts scattered round the row: from level
//   27 on hardly a row let a ball through and every level was a wall.
// - Gaps 98 with GapRepeatRate 48: about 4 % of the rows are closed (2 % without a shaft, 2 % with a
//   one-part one), as with Gaps 100 and GapRepeatRate 24, but the open shafts are wider. The closed rows
//   are what a level costs, early as late: the wider shafts keep the levels above 150 at 73-88 % for the
//   skilled player while the rows without a shaft reach the first levels too, where the novice now loses
//   some (Gaps 95, even with wider shafts: 65-72 % above level 140).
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
  first.Gaps = 98;
  first.GapSize = 3;
  first.GapRepeatRate = 48;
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
  levels.SetSavedData([this] { return setting.gameData; });
  levels.SetDefaultLevel(DefaultLevelRecord());

  sounds.gameSetting = &setting;
}

void GameAssets::FillSounds() {
  if (soundsFilled_) return;
  soundsFilled_ = true;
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
