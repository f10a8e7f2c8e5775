#pragma once
// A look at a level's tower as the player sees it once the drop starts: camera, light, centre pole and the
// tower built by the game's builder from the level's record. For screenshots and eyeballing the tower.
namespace engine {
class Runtime;
}

namespace scenes {
struct GameAssets;
}

namespace scenes::tower {

// Builds the scene for level `levelNumber` over the run-lived `assets` (the level's record grown from the
// game's first); the tower goes up on the next frame and the camera glides into play position over the next
// 1.25 s. The rows are turned by `turnDegrees` about the tower's axis, as a drag would turn them.
void BuildTowerPreview(engine::Runtime& runtime, GameAssets& assets, int levelNumber, float turnDegrees = 0.0f);

}  // namespace scenes::tower
