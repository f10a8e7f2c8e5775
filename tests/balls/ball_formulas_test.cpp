#include "balls/BallFormulas.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Reaches the protected step-down threshold.
struct Formulas : BallValueFormulas {
  using BallValueFormulas::ReturnMinValue;
};

TEST(BallFormulasTest, TableOfTheFirstLevels) {
  struct Row {
    int level;
    float value;
    int hitPoints;
    int damage;
    int staysFrom;  // lowest hit points that keep the level on the first test
  };
  const Row rows[] = {
      {1, 2, 3, 1, 2},       {2, 4, 7, 1, 4},       {3, 8, 15, 1, 8},      {4, 16, 31, 2, 16},
      {5, 32, 63, 4, 32},    {6, 64, 127, 8, 64},   {7, 128, 255, 16, 128}, {8, 256, 511, 32, 256},
      {10, 1024, 2047, 128, 1024},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level);
    EXPECT_EQ(BallValueFormulas::BallFormula(r.level), r.value);
    EXPECT_EQ(BallValueFormulas::NewBallHitPoints(r.level), r.hitPoints);
    EXPECT_EQ(BallValueFormulas::GetBallDamageFactor(r.level), r.damage);
    EXPECT_EQ(BallValueFormulas::ReturnBallLevel(r.level, r.staysFrom), r.level);
    EXPECT_EQ(BallValueFormulas::ReturnBallLevel(r.level, r.hitPoints), r.level);  // a new ball keeps its level
    if (r.level > 1) {
      EXPECT_LT(BallValueFormulas::ReturnBallLevel(r.level, r.staysFrom - 1), r.level);
    }
  }
}

TEST(BallFormulasTest, ReturnBallLevel) {
  struct Case {
    int level;
    int hitPoints;
    int expected;
  };
  const Case cases[] = {
      // Worked results: the first test uses 2^level, later ones 2^(level - 1).
      {5, 63, 5}, {5, 32, 5}, {5, 31, 4}, {5, 8, 4}, {5, 7, 3}, {5, 3, 2}, {5, 0, 2},
      {4, 15, 3}, {3, 7, 2},  {2, 3, 1},  {1, 0, 1},
      // Hit points of 2 or less count as 2: level 2 at the lowest from 3 up, level 1 below.
      {3, 2, 2}, {3, 1, 2}, {9, 0, 2}, {9, kMin, 2}, {2, 2, 1}, {2, 0, 1}, {1, 1, 1}, {1, kMax, 1},
      // Levels below 1 and from 128 up are returned as they are.
      {0, 0, 0}, {0, kMax, 0}, {-4, 5, -4}, {kMin, 0, kMin}, {128, 0, 128}, {kMax, 5, kMax},
      // Between 31 and 127 the first threshold saturates to 2147483647.
      {31, kMax, 31}, {31, kMax - 1, 30}, {31, 1 << 29, 30}, {31, (1 << 29) - 1, 29},
      {32, kMax, 32}, {32, kMax - 1, 31}, {127, kMax, 127}, {127, 100, 7}, {127, 0, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BallValueFormulas::ReturnBallLevel(c.level, c.hitPoints), c.expected)
        << "level " << c.level << ", hit points " << c.hitPoints;
  }
}

TEST(BallFormulasTest, ReturnMinValueIsHalfTheLevelValueButAtLeastTwo) {
  struct Case {
    int level;
    int expected;
  };
  const Case cases[] = {
      {1, 2}, {2, 2}, {3, 4}, {6, 32}, {0, 2}, {-7, 2}, {kMin, 2},
      {31, 1 << 30}, {32, kMax}, {128, kMax}, {129, kMin}, {kMax, kMin},
  };
  for (const auto& c : cases) EXPECT_EQ(Formulas::ReturnMinValue(c.level, 12345), c.expected) << c.level;
}

TEST(BallFormulasTest, BallFormulaAtTheEdges) {
  EXPECT_EQ(BallValueFormulas::BallFormula(0), 1.0f);
  EXPECT_EQ(BallValueFormulas::BallFormula(-1), 0.5f);
  EXPECT_EQ(BallValueFormulas::BallFormula(31), 2147483648.0f);
  EXPECT_EQ(BallValueFormulas::BallFormula(127), 1.7014118346046923e38f);
  EXPECT_EQ(BallValueFormulas::BallFormula(128), kInf);
  EXPECT_EQ(BallValueFormulas::BallFormula(kMax), kInf);
  EXPECT_EQ(BallValueFormulas::BallFormula(kMin), 0.0f);
}

TEST(BallFormulasTest, BallReverseFormula) {
  struct Case {
    int value;
    float expected;
  };
  const Case cases[] = {
      {1, 0}, {2, 1}, {3, 1}, {4, 2}, {7, 2}, {1024, 10}, {kMax, 30},
      {0, -2147483648.0f}, {-1, 0}, {kMin, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(BallValueFormulas::BallReverseFormula(c.value), c.expected) << c.value;
  for (int k = 1; k <= 30; ++k) {
    EXPECT_EQ(BallValueFormulas::BallReverseFormula(1 << k), static_cast<float>(k)) << "2^" << k;
    EXPECT_EQ(BallValueFormulas::BallReverseFormula((1 << k) - 1), static_cast<float>(k - 1)) << "2^" << k << "-1";
  }
}

TEST(BallFormulasTest, GetBallDamageFactorAtTheEdges) {
  struct Case {
    int level;
    int expected;
  };
  const Case cases[] = {
      {0, 1}, {-5, 1}, {kMin, 1}, {33, 1 << 30}, {34, kMax}, {130, kMax},
      {131, kMin},   // 2^128 is +infinity in single precision
      {kMax, kMin},
  };
  for (const auto& c : cases) EXPECT_EQ(BallValueFormulas::GetBallDamageFactor(c.level), c.expected) << c.level;
}

TEST(BallFormulasTest, NewBallHitPointsWrapAtTheTop) {
  struct Case {
    int level;
    int expected;
  };
  const Case cases[] = {
      {29, 1073741823}, {30, 2147483646}, {126, 2147483646},
      {127, 2147483647}, {128, 2147483647}, {kMax, 2147483647},  // +infinity -> -2147483648, minus 1 wraps
      {0, 1}, {-1, 0}, {-2, -1}, {kMin, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(BallValueFormulas::NewBallHitPoints(c.level), c.expected) << c.level;
}

}  // namespace
