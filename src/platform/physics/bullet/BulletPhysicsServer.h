#pragma once
// The Bullet physics server (see PhysicsServer.h); InstallPhysics adds it.
#include "platform/physics/PhysicsServer.h"

#include <memory>

namespace engine {

std::unique_ptr<PhysicsServer> MakeBulletPhysicsServer();

}  // namespace engine
