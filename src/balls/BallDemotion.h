#pragma once
// The damage slab's effect on a ball that touches it: a ball of level 2 or more drops one level and restarts
// with that level's lower hit points 2^(L - 1) - 1, silently. Level-1 balls and objects that are not balls
// are left alone.
namespace engine {
class SceneObject;
}

void DemoteBallOneLevel(engine::SceneObject* ball);
