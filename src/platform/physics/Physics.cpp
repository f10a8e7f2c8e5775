#include "platform/physics/Physics.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/physics/bullet/BulletPhysicsServer.h"

namespace engine {

PhysicsServer& InstallPhysics(Runtime& runtime) {
  if (PhysicsServer* existing = runtime.GetServer<PhysicsServer>()) {
    LOG_WARN("physics is installed already");
    return *existing;
  }
  return runtime.AddServer<PhysicsServer>(MakeBulletPhysicsServer());
}

PhysicsServer* Physics::Server(const Object* asker) {
  Runtime* rt = Runtime::TryCurrent();
  if (!rt) return nullptr;
  PhysicsServer* server = rt->GetServer<PhysicsServer>();
  if (!server) {
    // A scene without physics has many colliders: one line is enough. A runtime has no identity of its own
    // (a new one may sit where an old one was), so the first asker, while it lives, stands for the runtime.
    static const Runtime* toldRuntime = nullptr;
    static ObjectId witness;
    const bool told = toldRuntime == rt && (!witness || registry::Lookup(witness));
    if (!told) {
      toldRuntime = rt;
      witness = asker ? asker->Id() : ObjectId{};
      LOG_WARN("no physics server is installed: colliders and bodies do nothing");
    } else if (!witness && asker) {
      witness = asker->Id();
    }
  }
  return server;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, uint32_t layerMask, QueryTriggers triggers) {
  hit = {};
  PhysicsServer* server = Server();
  return server && server->Raycast(ray, hit, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (PhysicsServer* server = Server()) server->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  PhysicsServer* server = Server();
  return server && server->GetIgnoreLayerCollision(layerA, layerB);
}

}  // namespace engine
