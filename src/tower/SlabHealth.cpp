#include "tower/SlabHealth.h"

#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "bus/Tags.h"
#include "platform/core/Layers.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "tower/OutOfView.h"
#include "bus/My_Vibration.h"
#include "bus/SoundDataAsset.h"

namespace {

// The slab's parts: the objects of the renderers in `mesh`.
template <class F>
void ForEachPart(const std::vector<engine::Ref<engine::MeshRenderer>>& mesh, F&& f) {
  for (const auto& renderer : mesh)
    if (engine::MeshRenderer* r = renderer.Get()) f(r->Owner());
}

}  // namespace

void SlabHealth::OnStart() { Health::OnStart(); }

void SlabHealth::OnDisable() { engine::tween::PauseTweensOf(GetTransform()); }

void SlabHealth::SetTotalHealth(int h) {
  MaxColor = kColorScale;
  Health::SetTotalHealth(h);
}

glm::vec4 SlabHealth::UpdateMesh() { return Health::UpdateMesh(); }

void SlabHealth::RemovePartColliders(bool meshCollidersOnly) {
  engine::Runtime& rt = engine::Runtime::Current();
  ForEachPart(mesh, [&](engine::SceneObject& part) {
    for (engine::Collider* c : part.GetComponents<engine::Collider>()) {
      if (meshCollidersOnly && !dynamic_cast<engine::MeshCollider*>(c)) continue;
      if (c->IsPendingDestroy()) continue;
      c->SetEnabled(false);
      rt.Destroy(c);
    }
  });
}

void SlabHealth::FallAway(const glm::vec3& impulse) {
  engine::SceneObject& slab = Owner();
  engine::PhysicsBody* body = slab.AddComponent<engine::PhysicsBody>();
  body->AddForce(impulse, engine::ForceMode::Impulse);
  slab.SetParent(nullptr, true);
  StartRoutine(FallAwayLife());
}

engine::Routine SlabHealth::FallAwayLife() {
  engine::Runtime& rt = engine::Runtime::Current();
  const double start = rt.Time().time;
  for (;;) {
    co_await engine::NextFrame{};
    if (rt.Time().time - start >= kFallAwaySeconds) break;
    const std::optional<engine::Camera*> camera = StaticEvents::getCameraEvent.Raise();
    if (camera && *camera && OutOfView(**camera, GetTransform().Position(), kViewRadius)) break;
  }
  rt.Destroy(&Owner());
}

bool SlabHealth::DoDamage(int damage, engine::SceneObject* HitBy) {
  if (getHealthCount() < 1) return true;
  if (!Health::DoDamage(damage, HitBy)) return false;

  // Colliders first: the physics world must forget the parts before the body joins it.
  RemovePartColliders(false);
  FallAway(-GetTransform().Right() * kDeathImpulse);
  Owner().SetName("Dead");
  if (gameSetting && gameSetting->SoundData) {
    gameSetting->SoundData->PlaySlabDestorySounds(audioSource.Get());
  } else {
    LOG_WARN("slab \"{}\" has no sound data; break sound skipped", Owner().Name());
  }
  if (gameSetting) VibrateOnSlabBreak(gameSetting->setting);
  return true;
}

void SlabHealth::BreakSlab() {
  DeathCredentials();
  const int defaultLayer = engine::Layers::NameToLayer(Tags::DefaultLayer);
  ForEachPart(mesh, [&](engine::SceneObject& part) {
    part.SetTag(Tags::Un);
    Owner().SetLayer(defaultLayer);
  });
  RemovePartColliders(true);

  engine::Transform& t = GetTransform();
  engine::tween::PauseTweensOf(t);
  const glm::vec3 euler = t.LocalEulerAngles();
  const float tilt = engine::Random::Shared().Range(0.0f, -kReleaseTiltDegrees);
  engine::Ref<SlabHealth> self = this;
  engine::tween::RotateLocal(t, glm::vec3(euler.x, euler.y, tilt), kReleaseTiltSeconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([self] {
        SlabHealth* slab = self.Get();
        if (!slab) return;
        // A slab that already died by hits has its body and has left its row.
        if (slab->GetComponent<engine::PhysicsBody>()) return;
        slab->FallAway(slab->GetTransform().Forward() * kReleaseImpulse);
      });
}
