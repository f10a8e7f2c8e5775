#pragma once
// The falling and merge-table balls' models, one per level: shape and colour change with the level so that a
// ball's level reads at a glance (smooth sphere, then facets, ribs, bumps, studs and ever sharper spikes).
#include "platform/core/Mesh.h"
#include "scenes/assets/StagedAsset.h"

#include <memory>
#include <string>
#include <vector>

namespace assets {

struct BallModel {
  int level = 1;
  std::string name;        // e.g. "Ball_3_Pumpkin"
  engine::MeshPtr mesh;    // SilhouetteRadius 0.5 * BallSizeFactor(level), about the origin
  glm::vec4 color{1.0f};   // the material colour of that level (opaque)
};

using BallModelPtr = std::shared_ptr<const BallModel>;

// Number of distinct levels with a model of their own (the highest ball level the data covers).
int BallModelCount();

// Visual radius of a level's model over 0.5: grows with the level (0.8 at level 1, about 1.16 at the top).
// Spiky models reach further out (never beyond 0.7).

// Radius of the disc whose area is the mesh's mean silhouette seen along x and z: the size the eye reads.
float SilhouetteRadius(const engine::Mesh& mesh);
float BallSizeFactor(int level);

// Model of `level`, made on first request. Levels outside 1..BallModelCount() log a warning and get the
// nearest level's model (its `level` field says which one).
BallModelPtr BallModelForLevel(int level);
// The colour of that level's model (clamped to the levels there are), without making the model.
glm::vec4 BallColor(int level);

// The warm-up's steps, one a level: its pieces make the sphere, the shape, its normals and its silhouette
// along each axis.
std::vector<AssetStep> BallModelSteps();
// A fresh, uncached making of the model of `level` (clamped to the levels there are): tests compare it
// with BallModelForLevel.
AssetWork<BallModel> BallModelWork(int level);

}  // namespace assets
