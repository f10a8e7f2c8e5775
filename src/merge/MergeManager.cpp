#include "merge/MergeManager.h"

#include "balls/BallData_Asset.h"
#include "bus/GameSetting.h"
#include "bus/StaticEvents.h"
#include "bus/Tags.h"
#include "merge/LayoutFit.h"
#include "merge/Mergeable.h"
#include "merge/SlotInfo.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/PlayArea.h"
#include "report/CustomAnalytics.h"
#include "save/GameData.h"

#include <algorithm>

namespace {

GameData* DataOf(const GameSetting* setting) { return setting ? setting->gameData : nullptr; }

}  // namespace

void MergeManager::OnEnable() {
  StaticEvents::PreStartGameEvent.Subscribe<&MergeManager::CreateMergeTableBalls>(this);
  StaticEvents::TutorialEvents.Tutorial1Event.Subscribe<&MergeManager::CreateTutorial1Ball>(this);
  if (engine::PlayArea* area = playArea.Get()) {
    area->OnPointerDown.Subscribe<&MergeManager::GetMouseButtonDown_>(this);
    area->OnPointerUp.Subscribe<&MergeManager::GetMouseButtonUp_>(this);
    subscribedArea_ = area;
  }
}

void MergeManager::OnDisable() {
  StaticEvents::PreStartGameEvent.Unsubscribe<&MergeManager::CreateMergeTableBalls>(this);
  StaticEvents::TutorialEvents.Tutorial1Event.Unsubscribe<&MergeManager::CreateTutorial1Ball>(this);
  if (engine::PlayArea* area = subscribedArea_.Get()) {
    area->OnPointerDown.Unsubscribe<&MergeManager::GetMouseButtonDown_>(this);
    area->OnPointerUp.Unsubscribe<&MergeManager::GetMouseButtonUp_>(this);
  }
  subscribedArea_ = {};
  SaveLayout();
}

void MergeManager::OnUpdate() {
  if (AllowGetMouseDown && gameSetting && gameSetting->IsMainMenuStatus()) GetMouseBUtton();
}

int MergeManager::HighestLevel() const { return ballData ? ballData->HighestLevel() : 0; }

SlotInfo* MergeManager::Slot(int index) const {
  return index >= 0 && std::size_t(index) < positions.size() ? positions[std::size_t(index)].Get() : nullptr;
}

void MergeManager::SetLayoutEntry(int index, int level) {
  if (index < 0 || std::size_t(index) >= positionsData.Level.size()) {
    LOG_ERROR("merge table: layout entry {} does not exist ({} slots); level {} not written", index,
              positionsData.Level.size(), level);
    return;
  }
  positionsData.Level[std::size_t(index)] = level;
}

void MergeManager::SaveLayout() {
  if (!built_) return;  // never overwrite a stored table with the scene's initial layout before it was read
  if (GameData* data = DataOf(gameSetting)) data->SetBallData(positionsData);
}

void MergeManager::FitLayout() {
  const std::string changed = FitLayoutToSlots(positionsData, int(positions.size()), HighestLevel());
  if (!changed.empty()) LOG_WARN("merge table: the scene's layout is fitted to the table ({})", changed);
}

void MergeManager::CreateMergeTableBalls() {
  if (built_) {
    LOG_WARN("merge table is already built; a second build is ignored");
    return;
  }
  AllowGetMouseDown = true;
  GameData* data = DataOf(gameSetting);
  const bool saved = data && data->HasKeyBallData();
  if (saved) {
    positionsData = data->GetBallData();
    const std::string changed = FitLayoutToSlots(positionsData, int(positions.size()), HighestLevel());
    built_ = true;
    if (!changed.empty()) {
      // The stored layout is kept as it was before the fitted one replaces it, in the same commit.
      auto repair = data->OneCommit();
      data->KeepBallDataBeforeRepair("does not fit the table: " + changed,
                                     "the table holds " + LayoutText(positionsData));
      SaveLayout();
    }
  } else {
    FitLayout();
    built_ = true;
    SaveLayout();
  }

  BallList.assign(positions.size(), {});
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (SlotInfo* slot = positions[i].Get()) slot->index = int(i);
    if (positionsData.Level[i] >= 1) MakeBallInSlot(positionsData.Level[i], int(i));
  }
  cam = StaticEvents::getCameraEvent.Raise().value_or(nullptr);
  SelectedObject = {};
}

void MergeManager::CreateTutorial1Ball() {
  FitLayout();
  built_ = true;
  BallList.assign(positions.size(), {});
  for (std::size_t i = 0; i < positions.size(); ++i)
    if (SlotInfo* slot = positions[i].Get()) slot->index = int(i);
  Mergeable* ball = MakeBallInSlot(1, 0);
  SelectedObject = {};
  if (ball) StaticEvents::BallEvents.BallSpawnEvent.Raise(ball, kTutorialDropPoint);
}

Mergeable* MergeManager::MakeBallInSlot(int level, int index) {
  SlotInfo* slot = Slot(index);
  if (!slot) {
    LOG_ERROR("merge table has no slot {}; no ball is made there", index);
    return nullptr;
  }
  engine::SceneObject* ball = CreateBall(level, &slot->Owner(), index);
  Mergeable* m = ball ? ball->GetComponent<Mergeable>() : nullptr;
  if (!m) return nullptr;
  slot->mergeableItem = m;
  m->slotInfo = slot;
  return m;
}

engine::SceneObject* MergeManager::CreateBall(int level, engine::SceneObject* positions__, int index) {
  const BallDataStruct* entry = ballData ? ballData->EntryForLevel(std::max(level, 1)) : nullptr;
  const engine::MeshRenderer* model = entry ? entry->BallMeshes.Get() : nullptr;
  if (!model || !positions__) {
    LOG_ERROR("merge table cannot make a ball of level {} in slot {}: {}", level, index,
              positions__ ? "no ball model" : "no slot");
    return nullptr;
  }
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject& original = model->Owner();
  const bool originalActive = original.ActiveSelf();
  original.SetActive(false);  // the copy is made inactive and configured before anything of it runs
  engine::SceneObject* ball = rt.Instantiate(original);
  original.SetActive(originalActive);
  ball->SetName("Table Ball " + std::to_string(index));
  ball->SetLayer(ballLayer);

  auto* m = ball->AddComponent<Mergeable>();
  m->MergeParticles = MergeParticles;
  m->gameSetting = gameSetting;
  m->audioSource = ball->AddComponent<engine::AudioSource>();

  ball->SetParent(positions__, false);
  ball->GetTransform().SetLocalPosition({0, 0, 0});
  ball->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  ball->SetParent(nullptr, true);

  m->slotInfo = positions__->GetComponent<SlotInfo>();
  m->Level = level;
  m->ballData = ballData;
  m->mergeManager = this;
  SetLayoutEntry(index, level);
  m->Index = index;
  m->originalPosition = ball->GetTransform().Position();
  if (index >= 0 && std::size_t(index) < BallList.size()) BallList[std::size_t(index)] = m;
  ball->SetTag(Tags::Pick);

  auto* box = ball->AddComponent<engine::BoxCollider>();
  box->SetTrigger(true);
  m->collider = box;
  auto* body = ball->AddComponent<engine::PhysicsBody>();
  body->SetUseGravity(false);
  body->SetKinematic(true);
  m->rigidbody = body;

  ball->SetActive(true);
  return ball;
}

void MergeManager::GetMouseButtonDown_() {
  if (!gameSetting || !gameSetting->IsMainMenuStatus()) return;
  engine::Camera* camera = cam.Get();
  if (!camera) return;
  const glm::vec2 pointer = engine::Runtime::Current().Input().Pointer().position;
  if (!engine::Physics::Raycast(camera->ScreenPointToRay(pointer), hit, layerMask, engine::QueryTriggers::Collide))
    return;
  engine::SceneObject* object = hit.object.Get();
  if (!object || !object->CompareTag(Tags::Pick)) return;
  Mergeable* ball = object->GetComponent<Mergeable>();
  if (!ball) return;
  // A second press while a ball is held (another finger): the first ball is let go, never left held.
  if (Mergeable* held = SelectedObject.Get(); held && held != ball) held->BackToOrginalPosition();
  SelectedObject = ball;
  ball->MePicked();
}

void MergeManager::GetMouseBUtton() {
  Mergeable* ball = SelectedObject.Get();
  engine::Camera* camera = cam.Get();
  if (!ball || !camera) return;
  const glm::vec2 pointer = engine::Runtime::Current().Input().Pointer().position;
  engine::RaycastHit grab;
  if (engine::Physics::Raycast(camera->ScreenPointToRay(pointer), grab, GrabLayerMask, engine::QueryTriggers::Collide)) {
    hit = grab;
    ball->GetTransform().SetPosition(grab.point);
  }
}

void MergeManager::GetMouseButtonUp_() {
  if (!gameSetting || !gameSetting->IsMainMenuStatus()) return;
  if (Mergeable* ball = SelectedObject.Get()) ball->BackToOrginalPosition();
  SelectedObject = {};
}

int MergeManager::IsSlotAvailable() const {
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const SlotInfo* slot = positions[i].Get();
    if (slot && !slot->Holds()) return int(i);
  }
  return -1;
}

bool MergeManager::BuyNewBalls(int index) {
  if (index == -1) return false;
  if (!built_) {
    LOG_ERROR("merge table is not built yet; no ball is bought");
    return false;
  }
  SlotInfo* slot = Slot(index);
  if (!slot || slot->Holds()) {
    LOG_ERROR("merge table: slot {} is {}; no ball is bought into it", index, slot ? "taken" : "not on the table");
    return false;
  }
  if (std::size_t(index) >= BallList.size()) BallList.resize(positions.size());
  if (!MakeBallInSlot(1, index)) return false;
  GameData* data = DataOf(gameSetting);
  CustomAnalytics::CustomLog(BuyEventName(data ? data->GetLevelNumber() : 1));
  SaveLayout();
  return true;
}

std::vector<Mergeable*> MergeManager::TableBalls() const {
  std::vector<Mergeable*> balls;
  for (const auto& ref : positions) {
    const SlotInfo* slot = ref.Get();
    if (slot && slot->Holds()) balls.push_back(slot->mergeableItem.Get());
  }
  return balls;
}
