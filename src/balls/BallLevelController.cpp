#include "balls/BallLevelController.h"

#include "balls/BallController.h"
#include "balls/BallData_Asset.h"
#include "balls/BallFormulas.h"
#include "balls/BallHealth.h"
#include "bus/GameSetting.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "bus/SoundDataAsset.h"

#include <algorithm>

void BallLevelController::OnEnable() {
  if (!ballHealth) return;
  ballHealth->HitEvent.Subscribe<&BallLevelController::UpdateLevel>(this);
  subscribedTo_ = ballHealth;
}

void BallLevelController::OnDisable() {
  if (BallHealth* h = subscribedTo_.Get()) h->HitEvent.Unsubscribe<&BallLevelController::UpdateLevel>(this);
  subscribedTo_ = {};
}

void BallLevelController::UpdateLevel(int health, int level) {
  int n = BallValueFormulas::ReturnBallLevel(level, health);
  if (n == lastLevel) return;
  n = std::max(n, 1);
  ChangeLevel(n, health);
  lastLevel = n;
}

void BallLevelController::ChangeLevel(int newLevel, int health) {
  if (ballController) ballController->SetLevel(newLevel);
  const BallDataStruct* entry = ballData ? ballData->EntryForLevel(newLevel) : nullptr;
  if (const engine::MeshRenderer* model = entry ? entry->BallMeshes.Get() : nullptr) {
    if (meshRenderer) meshRenderer->SetSharedMaterials(model->SharedMaterials());
    const auto* modelFilter = model->Owner().GetComponent<engine::MeshFilter>();
    if (meshFilter && modelFilter) meshFilter->SetSharedMesh(modelFilter->SharedMesh());
  }
  if (!ballHealth) return;
  ballHealth->UpdateMesh();
  if (health < ballHealth->getTotalHealth()) {
    if (gameSetting && gameSetting->SoundData) gameSetting->SoundData->PlayShapeChangeSound(AS.Get());
    EnableDisable(true);
  }
}

void BallLevelController::EnableDisable(bool value) {
  for (auto& ref : meshChangeParticles) {
    engine::ParticleSystem* p = ref.Get();
    if (!p) continue;
    p->emission.enabled = true;
    if (value) p->Play();
  }
}
