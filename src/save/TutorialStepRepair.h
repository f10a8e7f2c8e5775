#pragma once
// The saved tutorial marker mended on start when it is no step of the tutorial for the saved level.

class GameData;

namespace tutorial_step {

// Level 1 knows the steps 0 to 3 (a hand-edit can leave anything): another value starts the tutorial
// again (0). Past level 1 the level-2 tutorial's steps 1 to 3 are the only ones: anything else (0, a
// negative value, one beyond the last step) would leave the table without balls, so it becomes 1, the
// first level done. Each repair logs one line.
void Repair(GameData& data);

}  // namespace tutorial_step
