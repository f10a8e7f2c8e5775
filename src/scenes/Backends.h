#pragma once
// Servers a headless run needs: real physics, tweens and game logic, nothing drawn or played.
// Tests and tools call this; the game executable installs the desktop backends instead.
namespace engine {
class Runtime;
}

namespace scenes {

void InstallHeadlessBackends(engine::Runtime& runtime);
// Lets a new collider take its shape from the mesh of its object's mesh filter (both kinds of backend).
void ConnectColliderMeshes();

}  // namespace scenes
