#pragma once
// Start-up work that must be done before the game's first frame but not inside main(): the browser's
// loop takes one piece an animation frame while the first frame is held (as it is for the shaders), so
// the page's first long task is main's part alone. Browser only.
#include <functional>

namespace engine::web {

// Runs `step` before the first frame, after the steps queued before it.
void RunBeforeFirstFrame(std::function<void()> step);
// Runs the next step queued; false when none was left.
bool TakeStartStep();

}  // namespace engine::web
