#include "merge/Mergeable.h"

#include "balls/BallData_Asset.h"
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "bus/Tags.h"
#include "merge/MergeManager.h"
#include "merge/SlotInfo.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "report/CustomAnalytics.h"
#include "save/GameData.h"
#include "bus/SoundDataAsset.h"

namespace {

// A ball this close to a slot's origin lies on that slot.
constexpr float kOnSlotDistance = 0.01f;

bool IsUnder(const engine::Transform& t, const engine::Transform& ancestor) {
  for (const engine::Transform* p = &t; p; p = p->Parent())
    if (p == &ancestor) return true;
  return false;
}

}  // namespace

Position_Struct* Mergeable::position_Struct() const {
  MergeManager* manager = mergeManager.Get();
  return manager ? &manager->positionsData : nullptr;
}

void Mergeable::SetState(BallState state) {
  state_ = state;
  const bool pickable = state == BallState::Resting || state == BallState::Returning;
  Owner().SetTag(pickable ? Tags::Pick : Tags::Un);
}

void Mergeable::WriteLayout(int index, int level) {
  if (MergeManager* manager = mergeManager.Get()) manager->SetLayoutEntry(index, level);
}

void Mergeable::MePicked() {
  if (state_ == BallState::SentOff || state_ == BallState::Dead) return;
  StopRoutine(BackToOrginalPositionIdleCor);
  engine::tween::PauseTweensOf(GetTransform());
  SetState(BallState::Held);
}

SlotInfo* Mergeable::SlotAt(glm::vec3 position) const {
  if (MergeManager* manager = mergeManager.Get())
    for (const auto& ref : manager->positions)
      if (SlotInfo* slot = ref.Get();
          slot && glm::distance(slot->GetTransform().Position(), position) <= kOnSlotDistance)
        return slot;
  return nullptr;
}

bool Mergeable::FreeFor(const SlotInfo& slot) const { return !slot.Holds() || slot.mergeableItem.Get() == this; }

glm::vec3 Mergeable::ReturnTarget() const {
  // The spot the ball was made at, as long as no other ball lies there; otherwise the ball's own slot, straight,
  // so that it never lands on another ball and has to leave it again.
  if (const SlotInfo* made = SlotAt(originalPosition); made && FreeFor(*made)) return originalPosition;
  if (const SlotInfo* own = slotInfo.Get()) return own->GetTransform().Position();
  return originalPosition;
}

void Mergeable::BackToOrginalPosition() {
  if (state_ == BallState::SentOff || state_ == BallState::Dead) return;
  SetState(BallState::Returning);
  GlideTo(ReturnTarget());
}

void Mergeable::GlideTo(glm::vec3 target) {
  engine::tween::PauseTweensOf(GetTransform());
  engine::tween::Move(GetTransform(), target, kReturnSeconds).SetEase(engine::Ease::Linear);
  StopRoutine(BackToOrginalPositionIdleCor);
  BackToOrginalPositionIdleCor = StartRoutine(ReturnToRest());
}

engine::Routine Mergeable::ReturnToRest() {
  co_await engine::WaitSeconds{kReturnSeconds};
  BackToOrginalPositionIdleCor = {};
  SlotInfo* own = slotInfo.Get();
  const glm::vec3 here = GetTransform().Position();
  if (!own || glm::distance(here, own->GetTransform().Position()) <= kOnSlotDistance) {
    Idle();
    co_return;
  }
  // The way back ended off the ball's own slot. On a free slot (the one it was made in) it stays and that slot
  // takes it; where the spot was taken on the way, it glides on to its own slot.
  if (SlotInfo* there = SlotAt(here); there && FreeFor(*there)) {
    MoveToSlot(*there);
    co_return;
  }
  GlideTo(own->GetTransform().Position());
}

void Mergeable::Idle() {
  if (state_ == BallState::SentOff || state_ == BallState::Dead) return;
  StopRoutine(BackToOrginalPositionIdleCor);
  SetState(BallState::Resting);
  engine::tween::PauseTweensOf(GetTransform());
}

void Mergeable::SnapTo(engine::SceneObject& slot) {
  engine::SceneObject& ball = Owner();
  ball.SetParent(&slot, true);
  ball.GetTransform().SetLocalPosition({0, 0, 0});
  ball.SetParent(nullptr, true);
}

void Mergeable::MoveToSlot(SlotInfo& slot) {
  if (state_ == BallState::SentOff || state_ == BallState::Dead) return;
  if (SlotInfo* old = slotInfo.Get(); old && old->mergeableItem.Get() == this) old->Release();
  WriteLayout(Index, 0);
  Index = slot.index;
  WriteLayout(Index, Level);
  slot.mergeableItem = this;
  Idle();
  slotInfo = &slot;
  SnapTo(slot.Owner());
  if (MergeManager* manager = mergeManager.Get()) manager->SaveLayout();
}

void Mergeable::OnTriggerStay(engine::Collider& other) {
  if (state_ != BallState::Resting) return;
  engine::SceneObject& object = other.Owner();
  if (!object.CompareTag(Tags::Pick)) return;
  Mergeable* released = object.GetComponent<Mergeable>();
  if (!released || released == this || released->state_ == BallState::Dead || released->Level != Level) return;
  // The top level has no model beyond it: two such balls stay apart, as balls of different levels do.
  if (!ballData || Level >= ballData->HighestLevel()) return;
  // The absorbed ball's end, the merged ball and the tutorial step it may finish are saved as one commit:
  // a killed app never finds the table a ball short.
  GameData* data = gameSetting ? gameSetting->gameData : nullptr;
  engine::StoreBatch merge(data ? data->Store() : nullptr);
  released->MakeMeDead();
  MergeIt();
}

void Mergeable::MergeIt() {
  Level += 1;
  WriteLayout(Index, Level);
  if (const BallDataStruct* entry = ballData->EntryForLevel(Level)) {
    if (const engine::MeshRenderer* model = entry->BallMeshes.Get()) {
      auto* filter = Owner().GetComponent<engine::MeshFilter>();
      const auto* modelFilter = model->Owner().GetComponent<engine::MeshFilter>();
      if (filter && modelFilter) filter->SetSharedMesh(modelFilter->SharedMesh());
      if (auto* renderer = Owner().GetComponent<engine::MeshRenderer>())
        renderer->SetSharedMaterials(model->SharedMaterials());
    }
  }
  StaticEvents::MergeEvent.Raise(&Owner());
  if (gameSetting && gameSetting->SoundData) gameSetting->SoundData->PlayMergeSound(audioSource.Get());
  if (!MergeParticles.empty()) {
    if (engine::ParticleSystem* effect = MergeParticles.front().Get()) {
      effect->Owner().SetParent(&Owner(), false);
      effect->GetTransform().SetLocalPosition({0, 0, 0});
    }
    EnableDisableMergeParticle(true);
  }
  const int levelNumber = gameSetting && gameSetting->gameData ? gameSetting->gameData->GetLevelNumber() : 1;
  CustomAnalytics::CustomLog(MergeEventName(levelNumber));
  if (MergeManager* manager = mergeManager.Get()) manager->SaveLayout();
}

void Mergeable::EnableDisableMergeParticle(bool value) {
  for (const auto& ref : MergeParticles) {
    engine::ParticleSystem* effect = ref.Get();
    if (!effect) continue;
    effect->emission.enabled = true;
    if (value) effect->Play();
  }
}

void Mergeable::MakeMeDead() {
  if (state_ == BallState::Dead) return;
  WriteLayout(Index, 0);
  if (SlotInfo* slot = slotInfo.Get(); slot && slot->mergeableItem.Get() == this) slot->Release();
  // The shared merge effect may ride on this ball since its last merge: it stays in the scene for the next one.
  for (const auto& ref : MergeParticles)
    if (engine::ParticleSystem* effect = ref.Get(); effect && IsUnder(effect->GetTransform(), GetTransform()))
      effect->Owner().SetParent(nullptr, true);
  SetState(BallState::Dead);
  StopRoutine(BackToOrginalPositionIdleCor);
  StopRoutine(SpawnMyBallCor);
  engine::tween::PauseTweensOf(GetTransform());
  if (engine::BoxCollider* box = collider.Get()) box->SetEnabled(false);  // no more overlaps from this step on
  engine::Runtime::Current().Destroy(&Owner());
  if (MergeManager* manager = mergeManager.Get()) manager->SaveLayout();
}

void Mergeable::MakeMeFall() {
  if (engine::PhysicsBody* body = rigidbody.Get()) {
    body->SetDetectionMode(engine::CollisionDetection::ContinuousDynamic);
    body->SetUseGravity(true);
    body->SetKinematic(false);
  }
  if (engine::BoxCollider* box = collider.Get()) box->SetTrigger(false);
}

void Mergeable::SpawnMyBall(engine::SceneObject* obj, glm::vec3 pos, int level, float time) {
  if (!obj || state_ == BallState::Dead) return;
  if (obj == &Owner()) {
    SetState(BallState::SentOff);
    StopRoutine(BackToOrginalPositionIdleCor);
  } else {
    obj->SetTag(Tags::Un);
  }
  engine::tween::PauseTweensOf(obj->GetTransform());
  StopRoutine(SpawnMyBallCor);
  SpawnMyBallCor = StartRoutine(SendOff(obj, pos, level, time));
  engine::tween::Move(obj->GetTransform(), pos, time).SetEase(engine::Ease::Linear);
}

engine::Routine Mergeable::SendOff(engine::SceneObject* obj, glm::vec3 pos, int level, float time) {
  engine::Ref<engine::SceneObject> ball(obj);
  co_await engine::WaitSeconds{time};
  SpawnMyBallCor = {};
  if (!ball) co_return;
  engine::tween::PauseTweensOf(ball->GetTransform());
  StaticEvents::BallEvents.CreateBallEvent.Raise(pos, level);
  ball->SetActive(false);
}

void Mergeable::OnDisable() {
  engine::tween::PauseTweensOf(GetTransform());
  StopRoutine(BackToOrginalPositionIdleCor);
  StopRoutine(SpawnMyBallCor);
}
