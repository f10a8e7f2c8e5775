#include "scenes/assets/GameSprites.h"

#include "scenes/assets/Palette.h"
#include "scenes/assets/SdfCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace assets {
namespace {

using namespace sdf;

glm::vec4 Grey(const glm::vec4& c) {
  const float l = 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
  return {glm::vec3(0.35f + 0.55f * l), c.w};
}

void DrawCoin(SdfCanvas& canvas, bool bright) {
  auto tone = [bright](glm::vec4 c) { return bright ? c : Grey(c); };
  const glm::vec3 gold = glm::vec3(CoinColor());
  canvas.Fill(Circle({0, -0.015f}, 0.47f), tone({gold * 0.72f, 1}));  // edge seen below the face
  canvas.Fill(Circle({0, 0.01f}, 0.46f), tone({gold * 0.86f, 1}));
  canvas.Fill(Circle({0, 0.01f}, 0.39f), [&](glm::vec2 p) {
    const float t = std::clamp(0.5f - p.y, 0.0f, 1.0f);  // lighter at the top
    return tone({glm::mix(glm::vec3(1.0f, 0.93f, 0.55f), gold, t), 1});
  });
  canvas.Fill(Ring({0, 0.01f}, 0.32f, 0.025f), tone({gold * 0.8f, 1}));
  canvas.Fill(Star({0.012f, -0.005f}, 0.2f, 0.45f), tone({gold * 0.7f, 0.9f}), 0.01f);  // emboss shadow
  canvas.Fill(Star({0, 0.01f}, 0.2f, 0.45f), tone({1.0f, 0.95f, 0.7f, 1}));
  canvas.Fill(Rotate(Capsule({-0.06f, 0.3f}, {0.06f, 0.3f}, 0.035f), 30.0f), glm::vec4(1, 1, 1, 0.55f), 0.02f);
}

void DrawSplash(SdfCanvas& canvas) {
  const Shape blob = [](glm::vec2 p) {
    const float a = std::atan2(p.y, p.x);
    const float r = 0.28f + 0.03f * std::sin(7.0f * a) + 0.02f * std::sin(13.0f * a + 1.3f);
    return glm::length(p) - r;
  };
  canvas.Fill(blob, glm::vec4(1), 0.05f);
  const struct {
    float angle, distance, radius;
  } drops[] = {{20, 0.40f, 0.035f}, {85, 0.38f, 0.025f}, {150, 0.41f, 0.04f},
               {210, 0.37f, 0.022f}, {265, 0.42f, 0.03f}, {320, 0.39f, 0.026f}};
  for (const auto& d : drops) {
    const float a = glm::radians(d.angle);
    canvas.Fill(Circle(glm::vec2(std::cos(a), std::sin(a)) * d.distance, d.radius), glm::vec4(1), 0.012f);
  }
}

void DrawHand(SdfCanvas& canvas) {
  const glm::vec4 ink(0.12f, 0.12f, 0.18f, 1), glove(1.0f, 0.99f, 0.97f, 1), cuff(0.35f, 0.55f, 1.0f, 1);
  constexpr float kLine = 0.022f;
  const Shape index = Capsule({-0.04f, 0.02f}, {-0.04f, 0.38f}, 0.072f);
  const Shape middle = Capsule({0.09f, -0.02f}, {0.09f, 0.07f}, 0.068f);
  const Shape ring = Capsule({0.2f, -0.05f}, {0.2f, 0.03f}, 0.062f);
  const Shape pinky = Capsule({0.29f, -0.09f}, {0.29f, -0.03f}, 0.052f);
  const Shape palm = Box({0.1f, -0.16f}, {0.19f, 0.15f}, 0.1f);
  const Shape thumb = Capsule({-0.1f, -0.14f}, {-0.21f, 0.0f}, 0.062f);
  const Shape wrist = Box({0.1f, -0.38f}, {0.16f, 0.07f}, 0.03f);
  const Shape hand = Union({index, middle, ring, pinky, palm, thumb, wrist});

  canvas.Fill(Translate(Grow(hand, kLine), {0.025f, -0.025f}), glm::vec4(0, 0, 0, 0.3f), 0.04f);
  // Back to front, each piece outlined on its own so the folded fingers read as separate.
  const std::pair<Shape, glm::vec4> pieces[] = {{wrist, cuff}, {palm, glove},   {thumb, glove}, {pinky, glove},
                                                {ring, glove},  {middle, glove}, {index, glove}};
  for (const auto& [piece, colour] : pieces) {
    canvas.Fill(Grow(piece, kLine), ink);
    canvas.Fill(piece, colour);
  }
}

constexpr int kCoinSize = 128, kSplashSize = 128, kHandSize = 256;

StagedAsset<engine::Sprite>& CoinStage(bool bright) {
  auto plan = [](bool on) {
    return [on] {
      return PaintInBands(on ? "CoinIcon" : "CoinIconOff", kCoinSize, kCoinSize, BandsFor(kCoinSize, kCoinSize),
                          [on](SdfCanvas& c) { DrawCoin(c, on); });
    };
  };
  static StagedAsset<engine::Sprite> on(plan(true)), off(plan(false));
  return bright ? on : off;
}

StagedAsset<engine::Sprite>& SplashStage() {
  static StagedAsset<engine::Sprite> stage(
      [] { return PaintInBands("SplashMark", kSplashSize, kSplashSize, BandsFor(kSplashSize, kSplashSize), DrawSplash); });
  return stage;
}

StagedAsset<engine::Sprite>& HandStage() {
  static StagedAsset<engine::Sprite> stage([] { return HandPointerWork(BandsFor(kHandSize, kHandSize)); });
  return stage;
}

}  // namespace

engine::SpritePtr CoinIconSprite(bool bright) { return CoinStage(bright).Get(); }

engine::SpritePtr SplashMarkSprite() { return SplashStage().Get(); }

engine::SpritePtr HandPointerSprite() { return HandStage().Get(); }

AssetWork<engine::Sprite> HandPointerWork(int bands) {
  return PaintInBands("HandPointer", kHandSize, kHandSize, bands, DrawHand);
}

std::vector<AssetStep> GameSpriteSteps() {
  return {
      {"CoinIconSprite(true)", [] { return CoinStage(true).Advance(); }},
      {"CoinIconSprite(false)", [] { return CoinStage(false).Advance(); }},
      {"SplashMarkSprite", [] { return SplashStage().Advance(); }},
      {"HandPointerSprite", [] { return HandStage().Advance(); }},
  };
}

}  // namespace assets
