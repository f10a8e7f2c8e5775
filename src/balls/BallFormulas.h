#pragma once
// Value, hit points, damage and fall-back level of a ball, all powers of two of its level.
//
// Pure static formulas with no engine dependencies; the ball spawner derives from this class so callers can write
// BallSpawnManager::ReturnBallLevel(...). Float results are converted to int with engine::FloatToInt32, so
// out-of-range levels give fixed, well-defined results (e.g. +infinity becomes -2147483648).
#include <cstdint>

class BallValueFormulas {
 public:
  // Value 2^level of a ball, as 2 * 2^(level - 1) in single precision: 2.0 for level 1, +inf from level 128.
  static float BallFormula(int level);
  // Whole part of log2(value) for value >= 1, computed in double precision; value 0 gives -2147483648, a
  // negative value gives 0.
  static float BallReverseFormula(int value);
  // Level of a ball that started at `level` and now has `value` hit points. Never steps below level 1, and from
  // level 3 or more stops at level 2. Levels below 1 and from 128 up are returned unchanged.
  static int ReturnBallLevel(int level, int value);
  // Damage per hit: 1 up to level 3, then 2^(level - 3).
  static int GetBallDamageFactor(int level);
  // Hit points of a freshly made ball: 2^(level + 1) - 1; 2147483646 for levels 30..126, 2147483647 from 127
  // (the +infinity result of the conversion, minus 1, wraps around).
  static int NewBallHitPoints(int level);

 protected:
  // Threshold after a step down: 2^max(level - 1, 1). `value` is unused.
  static int ReturnMinValue(int level, int value = 0);
};
