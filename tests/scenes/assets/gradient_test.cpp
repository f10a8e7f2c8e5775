#include "platform/core/Gradient.h"
#include "platform/core/Log.h"
#include "scenes/assets/Palette.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Gradient;

void ExpectColour(const glm::vec4& got, const glm::vec4& want, const char* what) {
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(got[c], want[c], 1e-5f) << what << " channel " << c;
}

TEST(AssetsGradientTest, EvaluatesKeysLinearlyAndClampsOutside) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Keys given out of order; colour and alpha keyed at different times.
  const Gradient g({{{0, 0, 1}, 1.0f}, {{1, 0, 0}, 0.2f}, {{0, 1, 0}, 0.6f}}, {{0.0f, 1.0f}, {1.0f, 0.0f}});
  struct Case {
    float t;
    glm::vec4 want;
    const char* what;
  } cases[] = {
      {0.0f, {1, 0, 0, 1.0f}, "before the first colour key holds it"},
      {0.2f, {1, 0, 0, 0.8f}, "on a key"},
      {0.4f, {0.5f, 0.5f, 0, 0.6f}, "halfway between keys"},
      {0.6f, {0, 1, 0, 0.4f}, "middle key"},
      {0.9f, {0, 0.25f, 0.75f, 0.1f}, "three quarters to the last key"},
      {1.0f, {0, 0, 1, 0.0f}, "end"},
      {-3.0f, {1, 0, 0, 1.0f}, "below 0 clamps"},
      {7.0f, {0, 0, 1, 0.0f}, "above 1 clamps"},
      {inf, {0, 0, 1, 0.0f}, "infinity clamps"},
      {nan, {1, 0, 0, 1.0f}, "NaN counts as 0"},
  };
  for (const auto& c : cases) ExpectColour(g.Evaluate(c.t), c.want, c.what);
  EXPECT_FLOAT_EQ(g.ColorKeys().front().time, 0.2f);  // kept sorted
}

TEST(AssetsGradientTest, EmptyKeysSharedTimesAndBadKeyTimes) {
  ExpectColour(Gradient().Evaluate(0.3f), {1, 1, 1, 1}, "default is opaque white");
  ExpectColour(Gradient({{{0.2f, 0.4f, 0.6f}, 0.5f}}, {}).Evaluate(0.9f), {0.2f, 0.4f, 0.6f, 1}, "one key, no alpha");

  // Two keys at one time make a hard step: the later-listed key wins from that time on.
  const Gradient step({{{1, 0, 0}, 0.0f}, {{1, 0, 0}, 0.5f}, {{0, 0, 1}, 0.5f}, {{0, 0, 1}, 1.0f}}, {});
  ExpectColour(step.Evaluate(0.49f), {1, 0, 0, 1}, "just before the step");
  ExpectColour(step.Evaluate(0.5f), {0, 0, 1, 1}, "at the step");

  engine::log::Clear();
  const Gradient bad({{{1, 0, 0}, std::numeric_limits<float>::quiet_NaN()}, {{0, 0, 1}, 4.0f}}, {{0.5f, -2.0f}});
  EXPECT_FLOAT_EQ(bad.ColorKeys()[0].time, 0.0f);
  EXPECT_FLOAT_EQ(bad.ColorKeys()[1].time, 1.0f);
  EXPECT_FLOAT_EQ(bad.AlphaKeys()[0].time, 0.0f);
  ExpectColour(bad.Evaluate(0.5f), {0.5f, 0, 0.5f, 0.5f}, "clamped key times");
  EXPECT_EQ(engine::log::CountAtLeast(spdlog::level::warn), 1u);

  ExpectColour(Gradient::Between({0, 0, 0, 0}, {1, 1, 1, 1}).Evaluate(0.25f), {0.25f, 0.25f, 0.25f, 0.25f},
               "two-colour blend");
}

// A plain slab at any health must never be mistaken for a damage slab (red) or a neutral one (grey).
TEST(AssetsGradientTest, SlabGradientsStayClearOfTheSpecialSlabColours) {
  const glm::vec3 damage(1, 0, 0), neutral(100.0f / 255.0f);
  for (const auto& gradient : {assets::SlabColorGradient(), assets::CurrencySlabColorGradient()}) {
    for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
      const glm::vec4 c = gradient->Evaluate(t);
      EXPECT_GT(glm::length(glm::vec3(c) - damage), 0.5f) << t;
      EXPECT_GT(glm::length(glm::vec3(c) - neutral), 0.4f) << t;
      EXPECT_FLOAT_EQ(c.w, 1.0f);
    }
  }
  EXPECT_EQ(assets::SlabColorGradient(), assets::SlabColorGradient());
}

}  // namespace
