#include "scenes/assets/BallModels.h"

#include "platform/core/Log.h"
#include "scenes/assets/Icosphere.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace assets {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBallRadius = 0.5f;
// A level-1 ball is this share of the full size; each level is a few percent bigger than the one below.
constexpr float kSmallestBall = 0.8f;
constexpr float kGrowthPerLevel = 1.025f;

using RadiusFn = std::function<float(const glm::vec3&)>;

struct Recipe {
  const char* name;
  glm::vec3 color;
  int subdivisions;
  bool flat;  // faceted shading instead of smooth
  RadiusFn radius;  // relative radius along a unit direction; the model is then sized by its silhouette
};

float Longitude(const glm::vec3& d) { return std::atan2(d.x, d.z); }

float AngleTo(const glm::vec3& d, const glm::vec3& axis) {
  return std::acos(std::clamp(glm::dot(d, axis), -1.0f, 1.0f));
}

// Largest of the bumps centred on `axes`: profile(angle / width) for angles inside `width`, else 0.
float Field(const glm::vec3& d, const std::vector<glm::vec3>& axes, float width,
            float (*profile)(float)) {
  // Axes clearly beyond `width` are passed over without the arc cosine: acos falls at least as fast as
  // its argument, so below cos(width) - 1e-5 the angle is surely over `width`.
  const float farCos = std::cos(width) - 1e-5f;
  float best = 0.0f;
  for (const auto& axis : axes) {
    if (glm::dot(d, axis) < farCos) continue;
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

// In level order. Every colour stands apart from every slab colour (the blue-to-pink gradient, the golden
// slabs, the damage slab's red and the neutral grey): greens, cyans, near-white and deep dark tones only,
// neighbouring levels far apart in lightness or hue.
const std::vector<Recipe>& Recipes() {
  static const std::vector<Recipe> recipes = {
      {"Sphere", {0.97f, 0.97f, 0.95f}, 4, false, [](const glm::vec3&) { return 1.0f; }},
      {"Gem", {0.55f, 0.92f, 0.20f}, 1, true, [](const glm::vec3&) { return 1.0f; }},
      {"Pumpkin", {0.15f, 0.85f, 0.90f}, 4, false,
       [](const glm::vec3& d) {
         return 1.0f + 0.07f * std::cos(8.0f * Longitude(d)) * std::sqrt(std::max(0.0f, 1.0f - d.y * d.y));
       }},
      {"Bumps", {0.08f, 0.10f, 0.30f}, 4, false,
       [](const glm::vec3& d) { return 0.86f + 0.14f * Field(d, Ico12(), 0.5f, Dome); }},
      {"Cube", {0.05f, 0.62f, 0.38f}, 4, false, [](const glm::vec3& d) { return RoundedCube(d, 5.0f); }},
      {"Crystal", {0.42f, 0.05f, 0.10f}, 0, true, [](const glm::vec3&) { return 1.0f; }},
      {"Golf", {0.62f, 1.00f, 0.78f}, 5, false,
       [](const glm::vec3& d) { return 1.0f - 0.06f * Field(d, Ico42(), 0.22f, Dome); }},
      {"Studs", {0.30f, 0.05f, 0.28f}, 5, false,
       [](const glm::vec3& d) { return 0.84f + 0.18f * Field(d, Dodeca20(), 0.3f, Cone); }},
      {"Planet", {0.45f, 0.50f, 0.08f}, 5, false, [](const glm::vec3& d) { return 0.8f + 0.2f * Belt(d.y); }},
      {"Star", {0.60f, 0.85f, 1.00f}, 5, false, StarTwelve},
      {"Swirl", {0.10f, 0.38f, 0.14f}, 5, false,
       [](const glm::vec3& d) {
         return 1.0f + 0.08f * std::cos(6.0f * Longitude(d) + 7.0f * std::asin(std::clamp(d.y, -1.0f, 1.0f)));
       }},
      {"Urchin", {0.45f, 0.95f, 0.95f}, 5, false,
       [](const glm::vec3& d) { return 0.62f + 0.42f * Field(d, Ico42(), 0.28f, Cone); }},
      {"Shard", {0.40f, 0.22f, 0.10f}, 3, true,
       [](const glm::vec3& d) { return 0.72f + 0.33f * Field(d, Ico12(), 0.45f, Cone); }},
      {"Gyro", {0.00f, 0.75f, 0.60f}, 5, false,
       [](const glm::vec3& d) { return 0.8f + 0.2f * std::max(Belt(d.y), Belt(d.x)); }},
      {"Mace", {0.06f, 0.06f, 0.08f}, 5, false,
       [](const glm::vec3& d) {
         return 0.72f + std::max(0.33f * Field(d, Ico12(), 0.3f, Cone), 0.17f * Field(d, Dodeca20(), 0.22f, Cone));
       }},
      {"Sun", {0.80f, 1.00f, 0.55f}, 4, true,
       [](const glm::vec3& d) { return 0.66f + 0.36f * Field(d, Spiral80(), 0.2f, Cone); }},
  };
  return recipes;
}

glm::vec2 SphereUv(const glm::vec3& d) {
  return {0.5f + Longitude(d) / (2.0f * kPi), 0.5f + std::asin(std::clamp(d.y, -1.0f, 1.0f)) / kPi};
}

// Each triangle projected along `axis` (x or z: the ways the game's cameras see a ball, more or less) is
// filled into a grid of cells `cell` wide over -extent .. extent; the number of cells covered.
int SilhouetteCells(const engine::Mesh& mesh, int axis, float extent, float cell);

constexpr int kSilhouetteGrid = 96;

float MeshExtent(const engine::Mesh& mesh) {
  float extent = 1e-6f;
  for (const glm::vec3& p : mesh.positions) extent = std::max({extent, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
  return extent;
}

float RadiusOfCells(double cells, float cell) {
  const double area = cells / 2.0 * double(cell) * double(cell);
  return float(std::sqrt(area / std::numbers::pi));
}

// A ball model's making in pieces: the unit sphere, the shaped mesh, its normals, its silhouette along x,
// then along z, and the model sized by it.
AssetWork<BallModel> MakingOf(const Recipe& recipe, int level) {
  struct Making {
    const Recipe* recipe = nullptr;
    int level = 1;
    int piece = 0;
    const Icosphere* sphere = nullptr;
    engine::Mesh mesh;
    float extent = 0, cell = 0;
    double cells = 0;  // covered along x and z together
  };
  auto m = std::make_shared<Making>();
  m->recipe = &recipe;
  m->level = level;
  auto next = [m] {
    const Recipe& r = *m->recipe;
    switch (m->piece++) {
      case 0:
        m->sphere = &UnitIcosphere(r.subdivisions);
        break;
      case 1: {
        const Icosphere& sphere = *m->sphere;
        std::vector<float> radii(sphere.directions.size());
        for (std::size_t i = 0; i < radii.size(); ++i) radii[i] = std::max(0.05f, r.radius(sphere.directions[i]));
        engine::Mesh& mesh = m->mesh;
        mesh.name = "Ball_" + std::to_string(m->level) + "_" + r.name;
        if (r.flat) {
          for (std::size_t i = 0; i + 2 < sphere.indices.size(); i += 3) {
            glm::vec3 p[3];
            for (int k = 0; k < 3; ++k) {
              const uint32_t v = sphere.indices[i + k];
              p[k] = sphere.directions[v] * radii[v];
            }
            const glm::vec3 n = glm::normalize(glm::cross(p[1] - p[0], p[2] - p[0]));
            for (int k = 0; k < 3; ++k) {
              mesh.positions.push_back(p[k]);
              mesh.normals.push_back(n);
              mesh.uvs.push_back(SphereUv(sphere.directions[sphere.indices[i + k]]));
              mesh.indices.push_back(static_cast<uint32_t>(mesh.positions.size() - 1));
            }
          }
        } else {
          mesh.positions.reserve(radii.size());
          mesh.uvs.reserve(radii.size());
          for (std::size_t i = 0; i < radii.size(); ++i) {
            mesh.positions.push_back(sphere.directions[i] * radii[i]);
            mesh.uvs.push_back(SphereUv(sphere.directions[i]));
          }
          mesh.indices = sphere.indices;  // radial displacement keeps every face turned away from the centre
        }
        break;
      }
      case 2:
        if (!r.flat) m->mesh.RecalculateNormals();
        m->extent = MeshExtent(m->mesh);
        m->cell = 2.0f * m->extent / float(kSilhouetteGrid);
        break;
      case 3:
        m->cells += SilhouetteCells(m->mesh, 0, m->extent, m->cell);
        break;
      default:
        m->cells += SilhouetteCells(m->mesh, 2, m->extent, m->cell);
        return false;
    }
    return true;
  };
  auto finish = [m] {
    // Sized by the look, not the tips: the silhouette's area makes the size the eye reads.
    const float outer = kBallRadius * BallSizeFactor(m->level);  // the visual radius
    const float resize = outer / RadiusOfCells(m->cells, m->cell);
    for (glm::vec3& p : m->mesh.positions) p *= resize;
    auto model = std::make_shared<BallModel>();
    model->level = m->level;
    model->name = m->mesh.name;
    model->color = BallColor(m->level);
    model->mesh = std::make_shared<const engine::Mesh>(std::move(m->mesh));
    return std::shared_ptr<const BallModel>(std::move(model));
  };
  return {next, finish};
}

// Every level's model, by level - 1.
std::vector<std::unique_ptr<StagedAsset<BallModel>>>& Stages() {
  static std::vector<std::unique_ptr<StagedAsset<BallModel>>> stages = [] {
    std::vector<std::unique_ptr<StagedAsset<BallModel>>> all;
    for (int level = 1; level <= BallModelCount(); ++level) {
      all.push_back(std::make_unique<StagedAsset<BallModel>>(
          [level] { return MakingOf(Recipes()[static_cast<std::size_t>(level - 1)], level); }));
    }
    return all;
  }();
  return stages;
}

int SilhouetteCells(const engine::Mesh& mesh, int axis, float extent, float cell) {
  constexpr int kGrid = kSilhouetteGrid;
  std::vector<uint8_t> covered(kGrid * kGrid, 0);
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    glm::vec2 q[3];
    for (int k = 0; k < 3; ++k) {
      const glm::vec3& p = mesh.positions[mesh.indices[t + k]];
      q[k] = (glm::vec2(p[u], p[v]) + extent) / cell;
    }
    const float cross = (q[1].x - q[0].x) * (q[2].y - q[0].y) - (q[1].y - q[0].y) * (q[2].x - q[0].x);
    if (std::abs(cross) < 1e-9f) continue;
    const int x0 = std::max(0, int(std::min({q[0].x, q[1].x, q[2].x})));
    const int x1 = std::min(kGrid - 1, int(std::max({q[0].x, q[1].x, q[2].x})));
    const int y0 = std::max(0, int(std::min({q[0].y, q[1].y, q[2].y})));
    const int y1 = std::min(kGrid - 1, int(std::max({q[0].y, q[1].y, q[2].y})));
    const float side = cross > 0 ? 1.0f : -1.0f;
    const glm::vec2 edge[3] = {q[1] - q[0], q[2] - q[1], q[0] - q[2]};
    // Whether the cell centre c is on the inner side of edge k (from q[k] to the next corner).
    auto inside = [&](int k, glm::vec2 c) {
      return (edge[k].x * (c.y - q[k].y) - edge[k].y * (c.x - q[k].x)) * side >= 0;
    };
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        uint8_t& cellCovered = covered[std::size_t(y * kGrid + x)];
        if (cellCovered) continue;  // already counted
        const glm::vec2 c{float(x) + 0.5f, float(y) + 0.5f};
        if (inside(0, c) && inside(1, c) && inside(2, c)) cellCovered = 1;
      }
  }
  int count = 0;
  for (uint8_t c : covered) count += c;
  return count;
}

}  // namespace

float SilhouetteRadius(const engine::Mesh& mesh) {
  const float extent = MeshExtent(mesh);
  const float cell = 2.0f * extent / float(kSilhouetteGrid);
  double cells = 0;
  for (int axis : {0, 2}) cells += SilhouetteCells(mesh, axis, extent, cell);
  return RadiusOfCells(cells, cell);
}

int BallModelCount() { return static_cast<int>(Recipes().size()); }

float BallSizeFactor(int level) {
  const int clamped = std::clamp(level, 1, BallModelCount());
  return kSmallestBall * std::pow(kGrowthPerLevel, float(clamped - 1));
}

BallModelPtr BallModelForLevel(int level) {
  const int count = BallModelCount();
  const int clamped = std::clamp(level, 1, count);
  if (clamped != level) LOG_WARN("No ball model for level {}; showing level {}", level, clamped);
  return Stages()[static_cast<std::size_t>(clamped - 1)]->Get();
}

glm::vec4 BallColor(int level) {
  const int clamped = std::clamp(level, 1, BallModelCount());
  return glm::vec4(Recipes()[static_cast<std::size_t>(clamped - 1)].color, 1.0f);
}

std::vector<AssetStep> BallModelSteps() {
  std::vector<AssetStep> steps;
  for (int level = 1; level <= BallModelCount(); ++level) {
    steps.push_back({"BallModelForLevel(" + std::to_string(level) + ")",
                     [level] { return Stages()[static_cast<std::size_t>(level - 1)]->Advance(); }});
  }
  return steps;
}

AssetWork<BallModel> BallModelWork(int level) {
  const int clamped = std::clamp(level, 1, BallModelCount());
  return MakingOf(Recipes()[static_cast<std::size_t>(clamped - 1)], clamped);
}

}  // namespace assets
