#pragma once
// The falling and merge-table balls' models, one per level: shape and colour change with the level so that a
// ball's level reads at a glance (smooth sphere, then facets, ribs, bumps, studs and ever sharper spikes).
#include "platform/core/Mesh.h"

#include <memory>
#include <string>

namespace assets {

struct BallModel {
  int level = 1;
  std::string name;        // e.g. "Ball_3_Pumpkin"
  engine::MeshPtr mesh;    // fits a sphere of radius 0.5 about the origin (outermost point exactly 0.5)
  glm::vec4 color{1.0f};   // the material colour of that level (opaque)
};

using BallModelPtr = std::shared_ptr<const BallModel>;

// Number of distinct levels with a model of their own (the highest ball level the data covers).
int BallModelCount();

// Model of `level`, made on first request. Levels outside 1..BallModelCount() log a warning and get the
// nearest level's model (its `level` field says which one).
BallModelPtr BallModelForLevel(int level);

}  // namespace assets
