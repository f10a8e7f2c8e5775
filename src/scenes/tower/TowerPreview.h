#pragma once
// A look at a level's tower as the player sees it once the drop starts: camera, light, centre pole and the
// tower built by the game's builder from the level's record. For screenshots and eyeballing the tower.
#include "scenes/tower/TowerFixture.h"

namespace engine {
class Runtime;
}

namespace scenes::tower {

// Builds the scene for level `levelNumber` (record grown from the first level's); the tower goes up on the
// next frame and the camera glides into play position over the next 1.25 s. The rows are turned by
// `turnDegrees` about the tower's axis, as a drag would turn them.
void BuildTowerPreview(engine::Runtime& runtime, TowerGameData& data, int levelNumber, float turnDegrees = 0.0f);

}  // namespace scenes::tower
