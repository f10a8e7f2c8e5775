#include "platform/physics/Collider.h"

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"

namespace engine {
namespace {
Collider::MeshLookup& SharedMeshLookup() {
  static Collider::MeshLookup lookup;
  return lookup;
}
}  // namespace

void Collider::SetMeshLookup(MeshLookup lookup) { SharedMeshLookup() = std::move(lookup); }

MeshPtr Collider::LookUpMesh(const SceneObject& object) {
  auto& lookup = SharedMeshLookup();
  return lookup ? lookup(object) : nullptr;
}

void Collider::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  if (*handle_)
    if (PhysicsServer* server = Physics::Server()) server->ColliderChanged(*handle_);
}

PhysicsBody* Collider::AttachedBody() const {
  for (const SceneObject* o = &Owner(); o; o = o->Parent())
    for (const auto& c : o->Components())  // not GetComponents: asked per contact, so it must not allocate
      if (auto* body = dynamic_cast<PhysicsBody*>(c.get()); body && body->IsActiveAndEnabled()) return body;
  return nullptr;
}

void Collider::ShapeEdited() {
  fitPending_ = false;
  if (*handle_)
    if (PhysicsServer* server = Physics::Server()) server->ColliderChanged(*handle_);
}

void Collider::OnEnable() {
  if (fitPending_) {
    fitPending_ = false;
    if (MeshPtr mesh = LookUpMesh(Owner())) FitToMesh(mesh);
  }
  Register();
}

void Collider::OnDisable() { Unregister(); }
void Collider::OnDestroy() { Unregister(); }

void Collider::Register() {
  if (*handle_) return;
  if (PhysicsServer* server = Physics::Server(this)) handle_ = server->AddCollider(*this);
}

void Collider::Unregister() {
  if (!*handle_) return;
  const PhysicsHandle handle = *handle_;
  handle_ = PhysicsHandle{};
  if (Runtime* rt = Runtime::TryCurrent())
    if (PhysicsServer* server = rt->GetServer<PhysicsServer>()) server->RemoveCollider(handle);
}

}  // namespace engine
