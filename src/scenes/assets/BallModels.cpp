#include "scenes/assets/BallModels.h"

#include "platform/core/Log.h"
#include "scenes/assets/AssetCache.h"
#include "scenes/assets/Icosphere.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace assets {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBallRadius = 0.5f;

using RadiusFn = std::function<float(const glm::vec3&)>;

struct Recipe {
  const char* name;
  glm::vec3 color;
  int subdivisions;
  bool flat;  // faceted shading instead of smooth
  RadiusFn radius;  // relative radius along a unit direction; rescaled so the outermost point is at 0.5
};

float Longitude(const glm::vec3& d) { return std::atan2(d.x, d.z); }

float AngleTo(const glm::vec3& d, const glm::vec3& axis) {
  return std::acos(std::clamp(glm::dot(d, axis), -1.0f, 1.0f));
}

// Largest of the bumps centred on `axes`: profile(angle / width) for angles inside `width`, else 0.
float Field(const glm::vec3& d, const std::vector<glm::vec3>& axes, float width,
            float (*profile)(float)) {
  float best = 0.0f;
  for (const auto& axis : axes) {
    const float a = AngleTo(d, axis);
    if (a < width) best = std::max(best, profile(a / width));
  }
  return best;
}

float Cone(float x) { return 1.0f - x; }
float Dome(float x) { return 0.5f + 0.5f * std::cos(kPi * x); }

const std::vector<glm::vec3>& Ico12() {
  static const std::vector<glm::vec3> dirs = UnitIcosphere(0).directions;
  return dirs;
}
const std::vector<glm::vec3>& Dodeca20() {
  static const std::vector<glm::vec3> dirs = IcosahedronFaceDirections();
  return dirs;
}
const std::vector<glm::vec3>& Ico42() {
  static const std::vector<glm::vec3> dirs = UnitIcosphere(1).directions;
  return dirs;
}
const std::vector<glm::vec3>& Spiral80() {
  static const std::vector<glm::vec3> dirs = SpiralDirections(80);
  return dirs;
}

float RoundedCube(const glm::vec3& d, float power) {
  const float s = std::pow(std::abs(d.x), power) + std::pow(std::abs(d.y), power) + std::pow(std::abs(d.z), power);
  return 1.0f / std::pow(s, 1.0f / power);
}

// A raised band around the sphere where the coordinate `c` is near 0, with a rounded edge.
float Belt(float c) { return std::abs(c) < 0.16f ? Dome(std::abs(c) / 0.16f) : 0.0f; }

float StarTwelve(const glm::vec3& d) { return 0.6f + 0.45f * Field(d, Ico12(), 0.45f, Cone); }

// In level order. Colours keep clear of the damage slab's red and the neutral slab's grey.
const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {"Sphere", {1.00f, 0.86f, 0.30f}, 4, false, [](const glm::vec3&) { return 1.0f; }},
      {"Gem", {1.00f, 0.58f, 0.22f}, 1, true, [](const glm::vec3&) { return 1.0f; }},
      {"Pumpkin", {0.97f, 0.36f, 0.45f}, 4, false,
       [](const glm::vec3& d) {
         return 1.0f + 0.07f * std::cos(8.0f * Longitude(d)) * std::sqrt(std::max(0.0f, 1.0f - d.y * d.y));
       }},
      {"Bumps", {0.92f, 0.34f, 0.80f}, 4, false,
       [](const glm::vec3& d) { return 0.86f + 0.14f * Field(d, Ico12(), 0.5f, Dome); }},
      {"Cube", {0.62f, 0.40f, 0.98f}, 4, false, [](const glm::vec3& d) { return RoundedCube(d, 5.0f); }},
      {"Crystal", {0.30f, 0.50f, 1.00f}, 0, true, [](const glm::vec3&) { return 1.0f; }},
      {"Golf", {0.24f, 0.82f, 0.98f}, 5, false,
       [](const glm::vec3& d) { return 1.0f - 0.06f * Field(d, Ico42(), 0.22f, Dome); }},
      {"Studs", {0.16f, 0.80f, 0.58f}, 5, false,
       [](const glm::vec3& d) { return 0.84f + 0.18f * Field(d, Dodeca20(), 0.3f, Cone); }},
      {"Planet", {0.52f, 0.90f, 0.28f}, 5, false, [](const glm::vec3& d) { return 0.8f + 0.2f * Belt(d.y); }},
      {"Star", {0.86f, 0.89f, 0.95f}, 5, false, StarTwelve},
      {"Swirl", {0.38f, 0.32f, 0.82f}, 5, false,
       [](const glm::vec3& d) {
         return 1.0f + 0.08f * std::cos(6.0f * Longitude(d) + 7.0f * std::asin(std::clamp(d.y, -1.0f, 1.0f)));
       }},
      {"Urchin", {0.88f, 0.18f, 0.42f}, 5, false,
       [](const glm::vec3& d) { return 0.62f + 0.42f * Field(d, Ico42(), 0.28f, Cone); }},
      {"Shard", {0.08f, 0.58f, 0.36f}, 3, true, StarTwelve},
      {"Gyro", {1.00f, 0.74f, 0.08f}, 5, false,
       [](const glm::vec3& d) { return 0.8f + 0.2f * std::max(Belt(d.y), Belt(d.x)); }},
      {"Mace", {0.56f, 0.22f, 0.62f}, 5, false,
       [](const glm::vec3& d) {
         return 0.6f + std::max(0.45f * Field(d, Ico12(), 0.3f, Cone), 0.22f * Field(d, Dodeca20(), 0.22f, Cone));
       }},
      {"Sun", {0.14f, 0.14f, 0.18f}, 4, true,
       [](const glm::vec3& d) { return 0.66f + 0.36f * Field(d, Spiral80(), 0.2f, Cone); }},
  };
  return recipes;
}

glm::vec2 SphereUv(const glm::vec3& d) {
  return {0.5f + Longitude(d) / (2.0f * kPi), 0.5f + std::asin(std::clamp(d.y, -1.0f, 1.0f)) / kPi};
}

engine::MeshPtr MakeBallMesh(const Recipe& recipe, int level) {
  const Icosphere& sphere = UnitIcosphere(recipe.subdivisions);
  std::vector<float> radii(sphere.directions.size());
  float maxRadius = 0.0f;
  for (std::size_t i = 0; i < radii.size(); ++i) {
    radii[i] = std::max(0.05f, recipe.radius(sphere.directions[i]));
    maxRadius = std::max(maxRadius, radii[i]);
  }
  const float scale = kBallRadius / maxRadius;

  engine::Mesh m;
  m.name = "Ball_" + std::to_string(level) + "_" + recipe.name;
  if (recipe.flat) {
    for (std::size_t i = 0; i + 2 < sphere.indices.size(); i += 3) {
      glm::vec3 p[3];
      for (int k = 0; k < 3; ++k) {
        const uint32_t v = sphere.indices[i + k];
        p[k] = sphere.directions[v] * radii[v] * scale;
      }
      const glm::vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
      for (int k = 0; k < 3; ++k) {
        m.positions.push_back(p[k]);
        m.normals.push_back(n);
        m.uvs.push_back(SphereUv(sphere.directions[sphere.indices[i + k]]));
        m.indices.push_back(static_cast<uint32_t>(m.positions.size() - 1));
      }
    }
  } else {
    for (std::size_t i = 0; i < radii.size(); ++i) {
      m.positions.push_back(sphere.directions[i] * radii[i] * scale);
      m.uvs.push_back(SphereUv(sphere.directions[i]));
    }
    m.indices = sphere.indices;  // radial displacement keeps every face turned away from the centre
    m.RecalculateNormals();
  }
  return std::make_shared<const engine::Mesh>(std::move(m));
}

}  // namespace

int BallModelCount() { return static_cast<int>(Recipes().size()); }

BallModelPtr BallModelForLevel(int level) {
  const int count = BallModelCount();
  const int clamped = std::clamp(level, 1, count);
  if (clamped != level) LOG_WARN("No ball model for level {}; showing level {}", level, clamped);
  static KeyedCache<int, BallModel> cache;
  return cache.Get(clamped, [&] {
    const Recipe& recipe = Recipes()[static_cast<std::size_t>(clamped - 1)];
    auto model = std::make_shared<BallModel>();
    model->level = clamped;
    model->mesh = MakeBallMesh(recipe, clamped);
    model->name = model->mesh->name;
    model->color = glm::vec4(recipe.color, 1.0f);
    return std::shared_ptr<const BallModel>(std::move(model));
  });
}

}  // namespace assets
