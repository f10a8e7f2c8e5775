/*
 * Sets up the headless runtime for the game by registering its layers, giving colliders their mesh
 * source and then installing the platform's backends.
 */
#include "scenes/Backends.h"

#include "platform/core/SceneObject.h"
#include "platform/headless/HeadlessBackends.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderServer.h"
#include "platform/services/Services.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiInputInstall.h"
#include "scenes/GameLayers.h"

namespace scenes {

void ConnectColliderMeshes() {
  engine::Collider::SetMeshLookup([](const engine::SceneObject& object) -> engine::MeshPtr {
    // An object without a mesh filter yields a null mesh.
    const auto* filter = object.GetComponent<engine::MeshFilter>();
    return filter ? filter->SharedMesh() : nullptr;
  });
}

void InstallHeadlessBackends(engine::Runtime& runtime) {
  RegisterGameLayers();
  ConnectColliderMeshes();
  // The qualifier is needed: this function has the same name and parameter.
  engine::InstallHeadlessBackends(runtime);
}

}  // namespace scenes
