#include "scenes/assets/UiSprites.h"

#include "scenes/assets/BallModels.h"
#include "scenes/assets/SdfCanvas.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace assets {
namespace {

using namespace sdf;

// A raised pill: darker lip below, face with a soft top-down gradient above.
void DrawPill(SdfCanvas& canvas, glm::vec3 face, glm::vec3 lip) {
  const glm::vec2 half = canvas.HalfExtent() - canvas.PixelSize() * 2.0f;
  const float radius = half.y * 0.7f;
  canvas.Fill(Box({0, -0.03f}, {half.x, half.y - 0.03f}, radius), glm::vec4(lip, 1));
  canvas.Fill(Box({0, 0.03f}, {half.x, half.y - 0.03f}, radius), [&](glm::vec2 p) {
    const float t = std::clamp(0.5f - p.y, 0.0f, 1.0f);
    return glm::vec4(glm::mix(glm::min(face * 1.08f, glm::vec3(1)), face * 0.94f, t), 1);
  });
  // Gloss along the top edge.
  canvas.Fill(Capsule({-half.x + radius, half.y - 0.2f}, {half.x - radius, half.y - 0.2f}, 0.05f),
              glm::vec4(1, 1, 1, 0.28f), 0.03f);
}

// White glyph with a soft drop shadow.
void DrawIcon(SdfCanvas& canvas, const Shape& glyph) {
  canvas.Fill(Translate(glyph, {0.02f, -0.025f}), glm::vec4(0, 0, 0, 0.28f), 0.035f);
  canvas.Fill(glyph, glm::vec4(1));
}

Shape Gear() {
  std::vector<Shape> parts = {Circle({0, 0}, 0.27f)};
  for (int i = 0; i < 8; ++i) parts.push_back(Rotate(Box({0, 0.31f}, {0.065f, 0.08f}, 0.02f), 45.0f * float(i)));
  return Subtract(Union(std::move(parts)), Circle({0, 0}, 0.11f));
}

Shape Speaker() {
  const Shape box = Box({-0.25f, 0}, {0.07f, 0.1f}, 0.02f);
  const Shape cone = Grow(Polygon({{-0.22f, 0.08f}, {-0.05f, 0.24f}, {-0.05f, -0.24f}, {-0.22f, -0.08f}}), 0.02f);
  return Union(box, cone);
}

Shape SoundWaves() {
  const Shape wedge = Polygon({{-0.05f, 0}, {0.5f, 0.42f}, {0.5f, -0.42f}});
  return Union(Intersect(Ring({-0.05f, 0}, 0.17f, 0.05f), wedge), Intersect(Ring({-0.05f, 0}, 0.3f, 0.05f), wedge));
}

Shape Cross(glm::vec2 centre, float half, float thickness) {
  return Union(Capsule(centre + glm::vec2(-half, -half), centre + glm::vec2(half, half), thickness),
               Capsule(centre + glm::vec2(-half, half), centre + glm::vec2(half, -half), thickness));
}

Shape Phone() {
  const Shape body = Outline(Box({0, 0}, {0.13f, 0.24f}, 0.05f), 0.045f);
  return Union(body, Box({0, -0.17f}, {0.04f, 0.012f}, 0.012f));
}

Shape Zigzag(float x, float sway) {
  std::vector<Shape> strokes;
  const float ys[] = {0.16f, 0.08f, 0.0f, -0.08f, -0.16f};
  for (int i = 0; i + 1 < 5; ++i) {
    const float x0 = x + (i % 2 == 0 ? 0.0f : sway), x1 = x + (i % 2 == 0 ? sway : 0.0f);
    strokes.push_back(Capsule({x0, ys[i]}, {x1, ys[i + 1]}, 0.02f));
  }
  return Union(std::move(strokes));
}

void DrawBallIcon(SdfCanvas& canvas, bool affordable) {
  const glm::vec3 base = affordable ? glm::vec3(BallColor(1)) : glm::vec3(0.62f, 0.63f, 0.66f);
  const glm::vec3 light = glm::normalize(glm::vec3(-0.5f, 0.6f, 0.65f));
  constexpr float r = 0.44f;
  canvas.Fill(Circle({0, 0}, r), [&](glm::vec2 p) {
    const glm::vec2 q = p / r;
    const glm::vec3 n(q.x, q.y, std::sqrt(std::max(0.0f, 1.0f - glm::dot(q, q))));
    const float lambert = std::max(0.0f, glm::dot(n, light));
    return glm::vec4(base * (0.5f + 0.55f * lambert), 1);
  });
  canvas.Fill(Circle({-0.14f, 0.16f}, 0.08f), glm::vec4(1, 1, 1, 0.7f), 0.06f);
}

void DrawDropButton(SdfCanvas& canvas) {
  DrawPill(canvas, {1.0f, 0.62f, 0.16f}, {0.82f, 0.38f, 0.06f});
  const Shape arrow = Union({Capsule({0, 0.27f}, {0, -0.2f}, 0.07f), Capsule({-0.2f, 0.02f}, {0, -0.22f}, 0.07f),
                             Capsule({0.2f, 0.02f}, {0, -0.22f}, 0.07f)});
  canvas.Fill(Translate(arrow, {0.015f, -0.02f}), glm::vec4(0.55f, 0.22f, 0.0f, 0.45f), 0.02f);
  canvas.Fill(arrow, glm::vec4(1));
}

void DrawPurchaseButton(SdfCanvas& canvas, bool affordable) {
  if (affordable) {
    DrawPill(canvas, {0.36f, 0.82f, 0.36f}, {0.2f, 0.56f, 0.22f});
  } else {
    DrawPill(canvas, {0.64f, 0.66f, 0.70f}, {0.45f, 0.47f, 0.51f});
  }
}

Shape SoundGlyph(bool on) { return on ? Union(Speaker(), SoundWaves()) : Union(Speaker(), Cross({0.2f, 0}, 0.1f, 0.045f)); }

Shape VibrationGlyph(bool on) {
  if (on) return Union({Phone(), Zigzag(-0.3f, 0.05f), Zigzag(0.25f, 0.05f)});
  // Struck through, with a clear gap on both sides of the stroke.
  const Shape slash = Capsule({-0.27f, -0.3f}, {0.27f, 0.3f}, 0.04f);
  return Union(Subtract(Phone(), Grow(slash, 0.04f)), slash);
}

void DrawProgressBarFill(SdfCanvas& canvas) {
  const glm::vec2 half = canvas.HalfExtent() - canvas.PixelSize();
  canvas.Fill(Box({0, 0}, half, half.y), [](glm::vec2 p) {
    const float t = std::clamp(0.5f - p.y, 0.0f, 1.0f);
    return glm::vec4(glm::mix(glm::vec3(0.52f, 0.93f, 0.40f), glm::vec3(0.22f, 0.68f, 0.24f), t), 1);
  });
  canvas.Fill(Capsule({-half.x + 0.4f, 0.2f}, {half.x - 0.4f, 0.2f}, 0.07f), glm::vec4(1, 1, 1, 0.35f), 0.05f);
}

void DrawRoundedButton(SdfCanvas& canvas) { DrawPill(canvas, glm::vec3(1.0f), glm::vec3(0.74f, 0.75f, 0.79f)); }
void DrawSettingsIcon(SdfCanvas& canvas) { DrawIcon(canvas, Gear()); }
void DrawCloseIcon(SdfCanvas& canvas) { DrawIcon(canvas, Cross({0, 0}, 0.22f, 0.06f)); }
void DrawSoundIcon(SdfCanvas& canvas, bool on) { DrawIcon(canvas, SoundGlyph(on)); }
void DrawVibrationIcon(SdfCanvas& canvas, bool on) { DrawIcon(canvas, VibrationGlyph(on)); }
void DrawProgressBarTrack(SdfCanvas& canvas) {
  const glm::vec2 half = canvas.HalfExtent() - canvas.PixelSize();
  canvas.Fill(Box({0, 0}, half, half.y), glm::vec4(1));
}

// The plan of a sprite painted in bands by its size (made on its first request, or a band at a time by the
// warm-up).
std::function<AssetWork<engine::Sprite>()> Plan(const char* name, int width, int height, Drawing draw) {
  return [=] { return PaintInBands(name, width, height, BandsFor(width, height), draw); };
}
// The same for one look of a sprite with an on and an off look.
std::function<AssetWork<engine::Sprite>()> Plan(const char* name, int width, int height,
                                                void (*draw)(SdfCanvas&, bool), bool on) {
  return Plan(name, width, height, [draw, on](SdfCanvas& c) { draw(c, on); });
}

using Stage = StagedAsset<engine::Sprite>;

Stage& RoundedButtonStage() {
  static Stage stage(Plan("RoundedButton", 256, 128, DrawRoundedButton));
  return stage;
}

Stage& DropButtonStage() {
  static Stage stage(Plan("DropButton", 320, 128, DrawDropButton));
  return stage;
}

Stage& PurchaseButtonStage(bool affordable) {
  static Stage on(Plan("PurchaseButton", 320, 128, DrawPurchaseButton, true));
  static Stage off(Plan("PurchaseButtonOff", 320, 128, DrawPurchaseButton, false));
  return affordable ? on : off;
}

Stage& BallIconStage(bool affordable) {
  static Stage on(Plan("BallIcon", 96, 96, DrawBallIcon, true));
  static Stage off(Plan("BallIconOff", 96, 96, DrawBallIcon, false));
  return affordable ? on : off;
}

Stage& SettingsIconStage() {
  static Stage stage(Plan("SettingsIcon", 128, 128, DrawSettingsIcon));
  return stage;
}

Stage& SoundIconStage(bool lit) {
  static Stage on(Plan("SoundOnIcon", 128, 128, DrawSoundIcon, true));
  static Stage off(Plan("SoundOffIcon", 128, 128, DrawSoundIcon, false));
  return lit ? on : off;
}

Stage& VibrationIconStage(bool lit) {
  static Stage on(Plan("VibrationOnIcon", 128, 128, DrawVibrationIcon, true));
  static Stage off(Plan("VibrationOffIcon", 128, 128, DrawVibrationIcon, false));
  return lit ? on : off;
}

Stage& CloseIconStage() {
  static Stage stage(Plan("CloseIcon", 128, 128, DrawCloseIcon));
  return stage;
}

Stage& ProgressBarFillStage() {
  static Stage stage(Plan("ProgressBarFill", 508, 32, DrawProgressBarFill));
  return stage;
}

Stage& ProgressBarTrackStage() {
  static Stage stage(Plan("ProgressBarTrack", 520, 44, DrawProgressBarTrack));
  return stage;
}

}  // namespace

engine::SpritePtr RoundedButtonSprite() { return RoundedButtonStage().Get(); }
engine::SpritePtr DropButtonSprite() { return DropButtonStage().Get(); }
engine::SpritePtr PurchaseButtonSprite(bool affordable) { return PurchaseButtonStage(affordable).Get(); }
engine::SpritePtr BallIconSprite(bool affordable) { return BallIconStage(affordable).Get(); }
engine::SpritePtr SettingsIconSprite() { return SettingsIconStage().Get(); }
engine::SpritePtr SoundIconSprite(bool on) { return SoundIconStage(on).Get(); }
engine::SpritePtr VibrationIconSprite(bool on) { return VibrationIconStage(on).Get(); }
engine::SpritePtr CloseIconSprite() { return CloseIconStage().Get(); }
engine::SpritePtr ProgressBarFillSprite() { return ProgressBarFillStage().Get(); }
engine::SpritePtr ProgressBarTrackSprite() { return ProgressBarTrackStage().Get(); }

engine::SpritePtr WhitePixelSprite() {
  static const engine::SpritePtr sprite = [] {
    auto texture = std::make_shared<engine::Texture>();
    texture->name = "WhitePixel";
    texture->width = texture->height = 1;
    texture->rgba = {255, 255, 255, 255};
    texture->linearFilter = false;
    return WholeSprite("WhitePixel", texture);
  }();
  return sprite;
}

std::vector<AssetStep> UiSpriteSteps() {
  std::vector<AssetStep> steps;
  using Toggled = Stage& (*)(bool);
  const std::pair<const char*, Toggled> toggled[] = {
      {"PurchaseButtonSprite", PurchaseButtonStage},
      {"BallIconSprite", BallIconStage},
      {"SoundIconSprite", SoundIconStage},
      {"VibrationIconSprite", VibrationIconStage},
  };
  for (bool on : {true, false}) {
    for (const auto& sprite : toggled) {
      const Toggled stage = sprite.second;
      steps.push_back({std::string(sprite.first) + (on ? "(true)" : "(false)"), [stage, on] { return stage(on).Advance(); }});
    }
  }
  const std::pair<const char*, Stage& (*)()> single[] = {
      {"RoundedButtonSprite", RoundedButtonStage}, {"DropButtonSprite", DropButtonStage},
      {"SettingsIconSprite", SettingsIconStage},   {"CloseIconSprite", CloseIconStage},
      {"ProgressBarFillSprite", ProgressBarFillStage},
  };
  for (const auto& sprite : single) {
    Stage& (*stage)() = sprite.second;
    steps.push_back({sprite.first, [stage] { return stage().Advance(); }});
  }
  steps.push_back({"WhitePixelSprite", [] {
                     WhitePixelSprite();
                     return false;
                   }});
  return steps;
}

}  // namespace assets
