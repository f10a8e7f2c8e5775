#include "balls/BallHealth.h"

#include "balls/BallController.h"
#include "balls/BallFormulas.h"
#include "balls/BallLevelController.h"
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"
#include "bus/SoundDataAsset.h"

void BallHealth::SetTotalHealth(int h) {
  Health::SetTotalHealth(h);
  MaxColor = h;
  if (ballLevelController && ballController) ballLevelController->UpdateLevel(h, ballController->GetLevel());
}

glm::vec4 BallHealth::BallColor() const {
  const engine::Renderer* first = mesh.empty() ? nullptr : mesh.front().Get();
  return first && first->SharedMaterial() ? first->SharedMaterial()->color : glm::vec4(1);
}

glm::vec4 BallHealth::UpdateMesh() {
  const glm::vec4 c = BallColor();
  if (trailRenderer) trailRenderer->GetMaterial().color = c;
  return c;
}

bool BallHealth::DoDamage(int damage, engine::SceneObject* HitBy) {
  if (DontTakeDamageBool) return false;
  const int level = ballController ? ballController->GetLevel() : 1;
  if (!Health::DoDamage(damage, HitBy)) {
    HitEvent.Raise(getHealthCount(), level);
    return false;
  }
  Died();
  return true;
}

void BallHealth::Die() {
  if (!Owner().ActiveInHierarchy()) return;
  Health::DoDamage(std::max(1, getHealthCount()), nullptr);
  Died();
}

void BallHealth::Died() {
  ParticleHandler();
  StaticEvents::BallEvents.BallDeathEvent.Raise(&Owner());
  HitEvent.Raise(0, ballController ? ballController->GetLevel() : 1);
  Owner().SetActive(false);
}

int BallHealth::BallDamageFactor() {
  return BallValueFormulas::GetBallDamageFactor(ballController ? ballController->GetLevel() : 1);
}

void BallHealth::ParticleHandler() {
  PlaceDeathEffect();
  if (gameSetting && gameSetting->SoundData) gameSetting->SoundData->PlayBallDeathSound(AS.Get());
}

void BallHealth::PlaceDeathEffect() {
  if (!deathParticleTemplate) {
    LOG_WARN("ball \"{}\" has no death effect; it dies without one", Owner().Name());
    return;
  }
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject* copy = rt.Instantiate(deathParticleTemplate->Owner());
  const glm::vec4 c = BallColor();
  if (auto* own = copy->GetComponent<engine::ParticleSystem>()) own->main.startColor = c;
  for (engine::Transform* child : copy->GetTransform().Children()) {
    if (auto* p = child->Owner().GetComponent<engine::ParticleSystem>())
      p->main.startColor = c;
    else
      LOG_WARN("death effect part \"{}\" has no particles; it keeps its colour", child->Owner().Name());
  }
  engine::Transform& t = copy->GetTransform();
  copy->SetParent(&Owner(), false);
  t.SetLocalPosition({0, kDeathEffectHeight, 0});
  t.SetLocalEulerAngles({0, 0, 0});
  t.SetLocalScale(glm::vec3(kDeathEffectScale));
  copy->SetParent(nullptr, true);
}
