#pragma once
// Small meshes: the 3D coin and the unit quad for splash marks and sprites.
#include "platform/core/Mesh.h"

namespace assets {

// A coin: flat cylinder of radius 0.5 and thickness 0.1 with chamfered rims, its faces towards -z and +z
// (seen face-on by a camera looking along +z), centred on the origin.
engine::MeshPtr CoinMesh();

// 1 x 1 quad in the xy plane, centred on the origin, front towards -z; uv (0, 0) at the bottom-left corner,
// (1, 1) at the top-right. Turned by Euler (90, 0, 0) it lies flat facing up.
engine::MeshPtr QuadMesh();

// A merge-table slot's dish: a shallow round tray of radius 0.5 with a raised rim, facing up, its bottom at
// y = 0 and its floor at y = 0.035.
engine::MeshPtr SlotPadMesh();

}  // namespace assets
