#include "mesh_checks.h"
#include "platform/core/Log.h"
#include "scenes/assets/BallModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct Signature {
  std::size_t vertices;
  float minRadius, meanRadius;
};

Signature SignatureOf(const engine::Mesh& m) {
  // Relative to the outermost point: the shape, whatever the size.
  float outer = 0.0f;
  for (const auto& p : m.positions) outer = std::max(outer, glm::length(p));
  Signature s{m.positions.size(), 1e9f, 0.0f};
  for (const auto& p : m.positions) {
    s.minRadius = std::min(s.minRadius, glm::length(p) / outer);
    s.meanRadius += glm::length(p) / outer;
  }
  s.meanRadius /= float(m.positions.size());
  return s;
}

TEST(AssetsBallModelsTest, EveryLevelHasAClosedOutwardModelOfBallSize) {
  ASSERT_GE(assets::BallModelCount(), 12);
  for (int level = 1; level <= assets::BallModelCount(); ++level) {
    const auto model = assets::BallModelForLevel(level);
    ASSERT_TRUE(model && model->mesh);
    SCOPED_TRACE(model->name);
    EXPECT_EQ(model->level, level);
    assets_test::ExpectWellFormed(*model->mesh);
    assets_test::ExpectClosed(*model->mesh);
    // Star-shaped about the centre, every face turned away from it.
    int inward = 0;
    float maxRadius = 0;
    for (std::size_t t = 0; t < model->mesh->indices.size(); t += 3) {
      if (glm::dot(assets_test::FaceCross(*model->mesh, t), model->mesh->positions[model->mesh->indices[t]]) <= 0)
        ++inward;
    }
    for (const auto& p : model->mesh->positions) maxRadius = std::max(maxRadius, glm::length(p));
    EXPECT_EQ(inward, 0);
    EXPECT_NEAR(assets::SilhouetteRadius(*model->mesh), 0.5f * assets::BallSizeFactor(level), 0.01f);
    EXPECT_LE(maxRadius, 0.72f) << "a ball stays within its slot";
    if (level > 1) {
      EXPECT_GT(assets::BallSizeFactor(level), assets::BallSizeFactor(level - 1) * 1.02f) << "grows with the level";
    }
    EXPECT_FLOAT_EQ(model->color.w, 1.0f);
    for (int c = 0; c < 3; ++c) {
      EXPECT_GE(model->color[c], 0.0f);
      EXPECT_LE(model->color[c], 1.0f);
    }
    EXPECT_EQ(assets::BallModelForLevel(level), model) << "made once";
  }
}

TEST(AssetsBallModelsTest, LevelsOneToTwelveDifferInShapeAndColour) {
  for (int a = 1; a <= 12; ++a) {
    for (int b = a + 1; b <= 12; ++b) {
      const auto ma = assets::BallModelForLevel(a), mb = assets::BallModelForLevel(b);
      const Signature sa = SignatureOf(*ma->mesh), sb = SignatureOf(*mb->mesh);
      const bool sameShape = sa.vertices == sb.vertices && std::abs(sa.minRadius - sb.minRadius) < 0.01f &&
                             std::abs(sa.meanRadius - sb.meanRadius) < 0.005f;
      EXPECT_FALSE(sameShape) << "levels " << a << " and " << b;
      EXPECT_GT(glm::length(glm::vec3(ma->color) - glm::vec3(mb->color)), 0.15f) << "levels " << a << " and " << b;
      EXPECT_NE(ma->name, mb->name);
    }
  }
}

TEST(AssetsBallModelsTest, LevelsOutOfRangeShowTheNearestModelWithAWarning) {
  const int top = assets::BallModelCount();
  struct Case {
    int asked, shown;
  } cases[] = {{0, 1}, {-5, 1}, {top + 1, top}, {1000, top}};
  for (const auto& c : cases) {
    engine::log::Clear();
    const auto model = assets::BallModelForLevel(c.asked);
    EXPECT_EQ(model->level, c.shown) << c.asked;
    EXPECT_EQ(model, assets::BallModelForLevel(c.shown));
    EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 1u) << c.asked;
  }
}

}  // namespace
