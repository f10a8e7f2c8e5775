#pragma once
// A showcase scene for the window: a turning helix tower of ring parts with a ball bouncing on top,
// lit and coloured by the game's gradients, with its soft shadow, over a sky gradient, and a title and a hint
// that move beside the tower in a landscape window. Drag to turn the tower.
namespace engine {
class Runtime;
}

namespace scenes {

inline constexpr const char* kPreviewSceneName = "Preview";

void RegisterPreviewScene(engine::Runtime& runtime);
void BuildPreviewScene(engine::Runtime& runtime);

}  // namespace scenes
