#pragma once
// The headless backends (platform/headless/HeadlessBackends.h) with the game's layers and collider meshes.
// Tests and tools call this; the game executable installs its platform's backends instead.
namespace engine {
class Runtime;
}

namespace scenes {

void InstallHeadlessBackends(engine::Runtime& runtime);
// Lets a new collider take its shape from the mesh of its object's mesh filter (both kinds of backend).
void ConnectColliderMeshes();

}  // namespace scenes
