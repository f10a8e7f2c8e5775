#include "scenes/assets/PropMeshes.h"

#include "scenes/assets/Lathe.h"

namespace assets {

engine::MeshPtr CoinMesh() {
  static const engine::MeshPtr mesh = [] {
    MeshBuilder b("Coin");
    constexpr float r = 0.5f, h = 0.05f, c = 0.02f;
    // Built about y (faces up and down), then stood up so the faces look along z.
    AddLathe(b, {{0, -h}, {r - c, -h}, {r, -h + c}, {r, h - c}, {r - c, h}, {0, h}}, {0.0f, 360.0f, 48});
    // Rotation of -90 degrees about x: +y goes to -z.
    b.Transform(glm::mat3(glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)));
    return b.Build();
  }();
  return mesh;
}

engine::MeshPtr QuadMesh() {
  static const engine::MeshPtr mesh = [] {
    MeshBuilder b("Quad");
    const glm::vec3 corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    b.AddFlatQuad(corners, {0, 0, -1}, uvs);
    return b.Build();
  }();
  return mesh;
}

engine::MeshPtr SlotPadMesh() {
  static const engine::MeshPtr mesh = [] {
    MeshBuilder b("Slot Pad");
    // Underside outwards, up the outer rim, over its top, down into the floor and back to the middle.
    AddLathe(b, {{0, 0}, {0.44f, 0}, {0.5f, 0.03f}, {0.5f, 0.06f}, {0.46f, 0.075f}, {0.41f, 0.035f}, {0, 0.035f}},
             {0.0f, 360.0f, 48});
    return b.Build();
  }();
  return mesh;
}

}  // namespace assets
